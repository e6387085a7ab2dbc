// The editor's size as a host sees it through the bundle's VST3 view interface.

#include "BuiltBundle.h"
#include "DirectPlugView.h"
#include "PluginLoader.h"
#include "WindowSizes.h"

#include <gtest/gtest.h>

namespace
{
using oryn::test::DirectPlugView;
using oryn::test::WindowSizes;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

const juce::File bundle = oryn::test::builtBundle();

std::unique_ptr<juce::AudioPluginInstance> loadPlugin() { return oryn::test::loadBuiltBundle (sampleRate, blockSize); }

const char* genericEditorReason = "the plug-in still shows the framework's generic editor (first size 1050 x 900)";

/** The largest editor the main display allows (its user area less the room the editor
    leaves for the host), or nothing when the framework sees no display. */
std::optional<juce::Point<int>> displayLimit()
{
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (main == nullptr)
        return std::nullopt;
    constexpr int heightLeftForHost = 90;
    return juce::Point<int>{ main->userArea.getWidth(), main->userArea.getHeight() - heightLeftForHost };
}

/** A host request the size policy can meet in full at the fixed ratio on this display. */
bool displayFits (juce::Point<int> size)
{
    const auto limit = displayLimit();
    return ! limit.has_value() || (size.x <= limit->x && size.y <= limit->y);
}

class HostedView : public testing::Test
{
protected:
    void SetUp() override
    {
        WindowSizes::forgetRememberedSize();
        instance = loadPlugin();
        ASSERT_NE (instance, nullptr);
        juce::String error;
        view = DirectPlugView::open (*instance, bundle, error);
        ASSERT_NE (view, nullptr) << error;

        const auto first = view->getSize();
        if (WindowSizes::isGenericEditorSize (first.x, first.y))
            GTEST_SKIP() << genericEditorReason;
    }

    void TearDown() override
    {
        view.reset();
        instance.reset();
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<DirectPlugView> view;
};
} // namespace

TEST (HostedEditor, OpensAtTheFirstSizeWhenNothingIsRemembered)
{
    WindowSizes::forgetRememberedSize();
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);

    // JUCE's hosting sizes its editor window from the view's getSize.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    if (WindowSizes::isGenericEditorSize (editor->getWidth(), editor->getHeight()))
        GTEST_SKIP() << genericEditorReason;

    EXPECT_EQ (editor->getWidth(), WindowSizes::firstWidth);
    EXPECT_EQ (editor->getHeight(), WindowSizes::firstHeight);
}

TEST_F (HostedView, ReportsTheFirstSizeAndAcceptsHostResizing)
{
    EXPECT_EQ (view->getSize(), juce::Point<int> (WindowSizes::firstWidth, WindowSizes::firstHeight));
    EXPECT_TRUE (view->canResize());
}

TEST_F (HostedView, HoldsAHostRequestToTheFixedRatio)
{
    const auto checked = view->checkSizeConstraint (1600, 900);
    EXPECT_TRUE (WindowSizes::holdsAspectRatio (checked.x, checked.y)) << checked.x << " x " << checked.y;
    EXPECT_LE (checked.x, 1600);
    EXPECT_LE (checked.y, 900);

    // 1600 wide at 2.3 is 695.65 high; the view rounds up to whole pixels.
    if (displayFits ({ 1600, 696 }))
    {
        EXPECT_EQ (checked, juce::Point<int> (1600, 696));
    }
}

TEST_F (HostedView, HoldsATinyRequestToTheMinimum)
{
    EXPECT_EQ (view->checkSizeConstraint (100, 100), juce::Point<int> (WindowSizes::minimumWidth, WindowSizes::minimumHeight));
    EXPECT_EQ (view->checkSizeConstraint (0, 0), juce::Point<int> (WindowSizes::minimumWidth, WindowSizes::minimumHeight));
}

TEST_F (HostedView, TakesTheSizeTheHostGivesIt)
{
    const auto checked = view->checkSizeConstraint (1600, 900);
    ASSERT_TRUE (view->onSize (checked.x, checked.y));
    EXPECT_EQ (view->getSize(), checked);

    // And back down, as a host does after the user drags the window smaller.
    const auto smaller = view->checkSizeConstraint (700, 700);
    EXPECT_TRUE (WindowSizes::holdsAspectRatio (smaller.x, smaller.y)) << smaller.x << " x " << smaller.y;
    ASSERT_TRUE (view->onSize (smaller.x, smaller.y));
    EXPECT_EQ (view->getSize(), smaller);
}
