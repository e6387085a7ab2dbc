/*
 * Tests the editor's change-log overlay: it stays hidden and lies beneath the panels until a
 * non-empty change log arrives. It then rises above the main panel, header and footer and disables
 * every other child until its close or download button hides it. The fixture builds a processor
 * whose release-notes address points at a loopback port, turns the update check off, and uses
 * ScopedNoticeSeams to record any page a button would open. Free-standing tests check the panel's
 * layout arithmetic, its bounds at tiny sizes and the colours derived from its background.
 * Parameterised snapshot tests compare the rendered overlay with a reference image for each
 * language.
 */
#include "GoldenImage.h"
#include "MessagePump.h"
#include "NoticeTestSupport.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

using namespace oryn::test;
using mv::pluginCore::DisplayTextComponent;
using mv::pluginCore::PluginEditor;
using mv::pluginCore::UpdateChangeLogComponent;

namespace
{
// Clicks may hide the overlay only after queued messages run, so clickAndWait pumps messages for
// up to this long.
constexpr int clickTimeoutMs = 2000;
constexpr const char* productPage = "https://www.example.org/product/oryn";
constexpr const char* changeLogText = "Oryn 1.0.7\n- Smoother pitch shifting\n- Fewer clicks when freezing\n- The preset bar remembers its folder";

/** An editor that never goes online: the check is turned off in the settings. */
class ChangeLogPanel : public testing::Test
{
protected:
    // Clearing the test folders keeps settings from earlier tests from carrying over. The update
    // check is switched off in the processor's settings before any editor is opened.
    void SetUp() override
    {
        TestFolders::clear();
        processor = std::make_unique<LoopbackOrynProcessor> ("http://127.0.0.1:1/releaseNotes/oryn", productPage);
        processor->getSettings().setValue (PluginEditor::checkForUpdatesKey, "0");
    }

    void TearDown() override
    {
        // The editor goes first because it is opened from the processor, and a JUCE editor must be
        // deleted before its processor.
        editor.reset();
        processor.reset();
    }

    OrynAudioProcessorEditor& open()
    {
        editor = openEditor (*processor);
        // A fixed size keeps the overlay bounds and the snapshot dimensions the same on every run.
        editor->setSize (1050, 457);
        return *editor;
    }

    void showChangeLog (const juce::String& text = changeLogText)
    {
        // Feeds text straight into the editor's change-log callback, as the update checker would
        // deliver it.
        editor->changeLogReceived (editor->getUpdateChecker(), text);
    }

    void clickAndWait (juce::Button& button)
    {
        button.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return ! editor->getChangeLogOverlay().isVisible(); },
                                        clickTimeoutMs));
    }

    // Declared before processor and editor, so the hooks are installed before them and removed
    // after them.
    ScopedNoticeSeams seams;
    std::unique_ptr<LoopbackOrynProcessor> processor;
    EditorPtr editor;
};

/** A left-button press and drag across a linear slider, from its left end to near its right
    end, delivered to the slider itself. */
void dragAcross (juce::Slider& slider)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto y = (float) slider.getHeight() * 0.5f;
    const juce::Point<float> start (2.0f, y), end ((float) slider.getWidth() * 0.9f, y);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // The press has no drag flag; the drag and the release carry it, and the release has no
    // modifiers because the button is up.
    slider.mouseDown ({ source, start, left, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, start, now, 1, false });
    slider.mouseDrag ({ source, end, left, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, start, now, 1, true });
    slider.mouseUp ({ source, end, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, start, now, 1, true });
}

TEST_F (ChangeLogPanel, IsHiddenUntilAChangeLogArrives)
{
    auto& e = open();
    auto& overlay = e.getChangeLogOverlay();
    EXPECT_FALSE (overlay.isVisible());
    // The overlay fills the whole editor, shown or hidden.
    EXPECT_EQ (overlay.getBounds(), e.getLocalBounds());
    // Hidden, it lies under the panels.
    EXPECT_LT (e.getIndexOfChildComponent (&overlay), e.getIndexOfChildComponent (&e.getMainPanel()));

    // An empty change log is ignored and leaves the overlay hidden.
    showChangeLog ({});
    EXPECT_FALSE (overlay.isVisible());

    showChangeLog();
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getChangeLogText(), changeLogText);
    // Shown, it covers them all.
    for (juce::Component* panel : std::initializer_list<juce::Component*> { &e.getMainPanel(), &e.getHeader(), &e.getFooter() })
        EXPECT_GT (e.getIndexOfChildComponent (&overlay), e.getIndexOfChildComponent (panel));

    // A second change log replaces the first.
    showChangeLog ("Oryn 1.0.8");
    EXPECT_EQ (overlay.getChangeLogText(), "Oryn 1.0.8");
}

TEST_F (ChangeLogPanel, BlocksEveryControlUntilClosed)
{
    auto& e = open();
    // The knob stands in for any control of the main panel.
    juce::Slider knob (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.0, juce::dontSendNotification);
    e.getMainPanel().addAndMakeVisible (knob);
    knob.setBounds (10, 10, 200, 30);

    showChangeLog();
    auto& overlay = e.getChangeLogOverlay();

    for (auto* child : e.getChildren())
        EXPECT_EQ (child->isEnabled(), child == &overlay) << child->getName() << " " << typeid (*child).name();
    EXPECT_TRUE (overlay.getCloseButton().isEnabled());

    dragAcross (knob);
    // With the main panel disabled the drag must leave the value at 0.
    EXPECT_EQ (knob.getValue(), 0.0);

    clickAndWait (overlay.getCloseButton());
    for (auto* child : e.getChildren())
        EXPECT_TRUE (child->isEnabled());

    dragAcross (knob);
    EXPECT_GT (knob.getValue(), 0.5);
    e.getMainPanel().removeChildComponent (&knob);
}

TEST_F (ChangeLogPanel, DownloadButtonOpensTheProductPageThenCloses)
{
    auto& e = open();
    // The download address defaults to the processor's product page.
    EXPECT_EQ (e.getChangeLogOverlay().getDownloadPageUrl().toString (true), productPage);

    showChangeLog();
    clickAndWait (e.getChangeLogOverlay().getDownloadButton());

    EXPECT_EQ (seams.openedPages, juce::StringArray (productPage));
    for (auto* child : e.getChildren())
        EXPECT_TRUE (child->isEnabled());
}

TEST_F (ChangeLogPanel, DownloadButtonWithoutAnAddressOnlyCloses)
{
    auto& e = open();
    // An empty address means the download button must open nothing.
    e.getChangeLogOverlay().setDownloadPageUrl ({});

    showChangeLog();
    clickAndWait (e.getChangeLogOverlay().getDownloadButton());

    EXPECT_TRUE (seams.openedPages.isEmpty());
}

TEST (ChangeLogPanelLayout, PlacesTitleTextAndButtonsInTheMiddleSeventyPercent)
{
    UpdateChangeLogComponent panel;
    panel.setBounds (0, 0, 1000, 500);

    // Panel (150, 75, 700, 350); margin min(56, 28) = 28; inner (178, 103, 644, 294);
    // row 35 (294 x 0.12 = 35.28), gap 11.
    EXPECT_EQ (panel.getPanelBounds(), juce::Rectangle<int> (150, 75, 700, 350));
    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (178, 103, 644, 35));
    EXPECT_EQ (panel.getChangeLogDisplay().getBounds(), juce::Rectangle<int> (178, 149, 644, 202));

    const auto& close = panel.getCloseButton();
    const auto& download = panel.getDownloadButton();
    EXPECT_EQ (close.getY(), 362);
    EXPECT_EQ (close.getHeight(), 35);
    EXPECT_EQ (close.getRight(), 822);
    EXPECT_EQ (close.getWidth(), panel.getLookAndFeel().getTextButtonWidthToFitText (panel.getCloseButton(), 35));
    EXPECT_EQ (download.getRight(), close.getX() - 35);
    EXPECT_EQ (download.getY(), 362);
    // The font height is half the 35-pixel row.
    EXPECT_FLOAT_EQ (panel.getChangeLogDisplay().getTextEditor().getFont().getHeight(), 17.5f);
}

TEST (ChangeLogPanelLayout, TinySizesKeepEveryBoundNonNegative)
{
    UpdateChangeLogComponent panel;
    // Covers a zero size and extreme aspect ratios, where the margins could exceed the space
    // available.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (40, 10000), juce::Point<int> (10000, 12) })
    {
        panel.setSize (size.x, size.y);
        for (auto* child : panel.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
    }
}

TEST (ChangeLogPanelColours, DisplayFollowsThePanelColour)
{
    UpdateChangeLogComponent panel;
    const juce::Colour light (0xffd0d0d0), dark (0xff202830);

    for (const auto colour : { light, dark })
    {
        panel.setColour (UpdateChangeLogComponent::backgroundColourId, colour);
        auto& display = panel.getChangeLogDisplay();
        auto& text = display.getTextEditor();

        // Darker by 0.1: each channel divided by 1.1.
        const auto displayColour = display.findColour (DisplayTextComponent::backgroundColourId);
        // For example, 0xd0 = 208 gives 208 / 1.1 ≈ 189; the tolerance of 1 absorbs rounding, and
        // green is not checked.
        EXPECT_NEAR (displayColour.getRed(), colour.getRed() / 1.1, 1.0);
        EXPECT_NEAR (displayColour.getBlue(), colour.getBlue() / 1.1, 1.0);
        EXPECT_EQ (text.findColour (juce::TextEditor::backgroundColourId), displayColour);

        // Text: 80 % of black on a light panel, of white on a dark one.
        const auto textColour = text.findColour (juce::TextEditor::textColourId);
        if (colour == light)
            EXPECT_LT (textColour.getPerceivedBrightness(), 0.4f);
        else
            EXPECT_GT (textColour.getPerceivedBrightness(), 0.6f);
    }
}

// One snapshot case, identified by a language code.
struct SnapshotCase
{
    const char* language;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo (const SnapshotCase& c, std::ostream* os)
{
    *os << c.language;
}

// Adds parameters to the ChangeLogPanel fixture, so each snapshot gets the same seams, processor
// and editor size.
class ChangeLogSnapshot : public ChangeLogPanel,
                          public testing::WithParamInterface<SnapshotCase>
{
};

TEST_P (ChangeLogSnapshot, MatchesTheReferenceImage)
{
    // Rendering differs slightly between font and rasteriser builds; anything beyond this per
    // channel of any pixel is a real change of the picture.
    constexpr int maxChannelDifference = 6;

    const auto language = juce::String (GetParam().language);
    // Fixes the display setup to a single 3840 × 2160 user area while the snapshot is taken, so
    // the picture does not depend on the machine's screens.
    const ScopedDisplays displays ({ displayWithUserArea (3840, 2160) });
    ASSERT_TRUE (processor->getLocalisedStringsManager().setLanguage (language));

    auto& e = open();
    showChangeLog();
    const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    // The editor is destroyed before the language goes back to "en", so later tests start in
    // English.
    editor.reset();
    (void) processor->getLocalisedStringsManager().setLanguage ("en");

    // For example "changelog-fr.png", which is looked up in the reference directory; the output
    // directory is passed alongside it.
    const auto fileName = "changelog-" + language + ".png";
    expectMatchesGoldenImage (image, fileName, juce::File (ORYN_GOLDEN_DIR), juce::File (ORYN_SNAPSHOT_OUTPUT_DIR), maxChannelDifference);
}

// Each instance is named after its language code, such as
// Languages/ChangeLogSnapshot.MatchesTheReferenceImage/fr.
INSTANTIATE_TEST_SUITE_P (Languages,
                          ChangeLogSnapshot,
                          testing::Values (SnapshotCase{ "en" }, SnapshotCase{ "fr" }),
                          [] (const testing::TestParamInfo<SnapshotCase>& testCase)
                          { return std::string (testCase.param.language); });
} // namespace
