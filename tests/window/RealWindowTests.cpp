// The editor in a real top-level window on an X server, hosted through JUCE's VST3 hosting.

#include "MessagePump.h"
#include "PluginLoader.h"
#include "WindowSizes.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

namespace
{
using oryn::test::WindowSizes;
using oryn::test::XDisplay;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int settleMs = 1500;
constexpr int paintTimeoutMs = 10000;

// A drawn editor has more than a couple of colours and is not the host's black backing.
constexpr int minimumDistinctColours = 3;
constexpr double maximumBlackFraction = 0.5;

const juce::File bundle{ ORYN_TEST_BUNDLE };

/** The host's window: a plain top-level window around the hosted editor. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Oryn test host", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }
};

/** Screenshots until the area is drawn (the plug-in paints asynchronously) or time is up. */
XDisplay::PixelSummary waitForDrawnArea (juce::Rectangle<int> area)
{
    XDisplay::PixelSummary summary;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) paintTimeoutMs;
    do
    {
        oryn::test::pumpMessagesFor (200);
        summary = XDisplay::summarise (XDisplay::screenshot(), area);
        if (summary.distinctColours >= minimumDistinctColours && summary.blackFraction < maximumBlackFraction)
            break;
    } while (juce::Time::getMillisecondCounter() < end);
    return summary;
}
} // namespace

TEST (RealWindow, ShowsTheEditorAndFollowsAHostResize)
{
    if (! XDisplay::isAvailable())
        GTEST_SKIP() << "no X display (run under xvfb-run)";

    WindowSizes::forgetRememberedSize();
    juce::String error;
    auto instance = PluginLoader::load (bundle, sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    const bool generic = WindowSizes::isGenericEditorSize (editor->getWidth(), editor->getHeight());

    {
        HostWindow window (*editor);
        oryn::test::pumpMessagesFor (settleMs);

        const auto first = waitForDrawnArea (editor->getScreenBounds());
        EXPECT_GE (first.distinctColours, minimumDistinctColours);
        EXPECT_LT (first.blackFraction, maximumBlackFraction);

        if (generic)
        {
            window.clearContentComponent();
            editor.reset();
            GTEST_SKIP() << "the window shows the framework's generic editor; its sizes were not checked";
        }

        EXPECT_EQ (editor->getBounds().getBottomRight(), juce::Point<int> (WindowSizes::firstWidth, WindowSizes::firstHeight));

        // The host resizes its window: JUCE's hosting asks the view's checkSizeConstraint,
        // then hands the result to its onSize.
        editor->setSize (1600, 900);
        oryn::test::pumpMessagesFor (settleMs);

        const auto resized = editor->getLocalBounds();
        EXPECT_TRUE (WindowSizes::holdsAspectRatio (resized.getWidth(), resized.getHeight()))
            << resized.getWidth() << " x " << resized.getHeight();
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        ASSERT_NE (display, nullptr);
        // The editor leaves 90 pixels of the display's height to the host.
        if (display->userArea.getWidth() >= 1600 && display->userArea.getHeight() >= 696 + 90)
        {
            EXPECT_EQ (resized.getBottomRight(), juce::Point<int> (1600, 696));
        }

        // The part of the window that only exists at the new size must be drawn by the plug-in too.
        const auto screen = editor->getScreenBounds();
        const auto grown = screen.withTrimmedLeft (WindowSizes::firstWidth);
        ASSERT_FALSE (grown.isEmpty()) << "the host resize did not widen the window";
        const auto after = waitForDrawnArea (grown);
        EXPECT_GE (after.distinctColours, 2);
        EXPECT_LT (after.blackFraction, maximumBlackFraction);

        window.clearContentComponent();
    }

    editor.reset();
    instance.reset();
}
