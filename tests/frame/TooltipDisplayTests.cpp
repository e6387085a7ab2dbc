/*
 * Checks the footer's tooltip line. On each tick it is told which component is under the mouse and
 * whether the input is touch or the host is in the foreground. It then shows that component's
 * tooltip with the ** marks removed and the text between a pair set in the bold font. Touch, a
 * background host, no component and components blocked by a modal leave the line on its default
 * text. runsOf turns the attributed text back into regular and bold runs so that each case can
 * list the weights it expects. Further tests cover the footer's colours, opacity and layout, and a
 * tip set on a button in the real editor.
 */
#include "EditorTestSupport.h"
#include "TestFolders.h"
#include "editor/PluginFooterComponent.h"

#include <gtest/gtest.h>

using namespace oryn::test;
using Display = mv::pluginCore::TooltipDisplayComponent;

namespace
{
/** A component with a tooltip, as the main panel's sliders and buttons are. */
struct TipHolder : juce::Component, juce::SettableTooltipClient
{
    explicit TipHolder (const juce::String& tip) { setTooltip (tip); }
};

struct Run
{
    juce::String text;
    bool bold;
};

/** The attributed text as runs of text with their weight, neighbours of one weight joined. */
std::vector<Run> runsOf (const Display& display)
{
    std::vector<Run> runs;
    const auto& text = display.getText();
    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute (i);
        const auto part = text.getText().substring (attribute.range.getStart(), attribute.range.getEnd());
        // A run counts as bold only when its font matches the bold font and not the regular one.
        // Neighbouring attributes of the same weight are joined, so how the display splits
        // attributes does not matter.
        const auto bold = attribute.font == display.getBoldFont() && ! (attribute.font == display.getRegularFont());
        if (! runs.empty() && runs.back().bold == bold)
            runs.back().text += part;
        else
            runs.push_back ({ part, bold });
    }
    return runs;
}

class TooltipDisplayTest : public ::testing::Test
{
protected:
    TooltipDisplayTest()
    {
        // Distinct fonts, so that the runs tell their weight.
        display.setFonts (juce::Font (10.0f), juce::Font (10.0f, juce::Font::bold));
        display.setSize (500, 36);
    }

    void hover (juce::Component* c, bool foreground = true, bool touch = false)
    {
        // The tick argument takes component, touch, foreground in that order, which differs from
        // the order of hover's parameters.
        display.tick ({ c, touch, foreground });
    }

    Display display;
};

struct MarkupCase
{
    const char* name;
    const char* tip;
    // Each pair is an expected run's text and whether it is bold.
    std::vector<std::pair<const char*, bool>> runs;
};
} // namespace

class TooltipMarkupTest : public TooltipDisplayTest,
                          public ::testing::WithParamInterface<MarkupCase>
{
};

TEST_P (TooltipMarkupTest, MarksSwitchBetweenRegularAndBold)
{
    TipHolder holder (GetParam().tip);
    hover (&holder);

    const auto runs = runsOf (display);
    ASSERT_EQ (runs.size(), GetParam().runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ (runs[i].text, GetParam().runs[i].first) << i;
        EXPECT_EQ (runs[i].bold, GetParam().runs[i].second) << i;
    }
    // No mark survives, whether it was paired or not.
    EXPECT_FALSE (display.getText().getText().contains ("**"));
}

// A lone mark is dropped without bolding anything, which leaves two spaces in "Left  right". In
// "**a** b **c" the first pair bolds "a" and the unpaired final mark is dropped, giving " b c" in
// regular weight.
INSTANTIATE_TEST_SUITE_P (
    Markup,
    TooltipMarkupTest,
    ::testing::Values (
        MarkupCase{ "OnePair", "Turn **slowly** to taste", { { "Turn ", false }, { "slowly", true }, { " to taste", false } } },
        MarkupCase{ "SingleMark", "Left ** right", { { "Left  right", false } } },
        MarkupCase{ "TwoPairs", "Adjusts - **drag** or **click** for a menu", { { "Adjusts - ", false }, { "drag", true }, { " or ", false }, { "click", true }, { " for a menu", false } } },
        MarkupCase{ "PairThenUnpaired", "**a** b **c", { { "a", true }, { " b c", false } } },
        MarkupCase{ "NoMarks", "Plain", { { "Plain", false } } }),
    [] (const ::testing::TestParamInfo<MarkupCase>& testCase)
    { return std::string (testCase.param.name); });

// A neighbour with the same tip text leaves the shown line as it is. A holder with an empty tip
// and a component without a tooltip client both clear the tip and the line.
TEST_F (TooltipDisplayTest, SameTipOnANeighbourKeepsTheLineAndNoTipClearsIt)
{
    TipHolder first ("Shared **tip**"), second ("Shared **tip**"), plain ("");
    juce::Component noClient;

    hover (&first);
    const auto shown = display.getText().getText();
    EXPECT_EQ (shown, "Shared tip");

    hover (&second);
    EXPECT_EQ (display.getTooltipText(), "Shared **tip**");
    EXPECT_EQ (display.getText().getText(), shown);

    for (auto* without : { static_cast<juce::Component*> (&plain), &noClient })
    {
        hover (&first);
        hover (without);
        EXPECT_TRUE (display.getTooltipText().isEmpty());
        EXPECT_TRUE (display.getText().getText().isEmpty());
    }
}

TEST_F (TooltipDisplayTest, TouchBackgroundAndNothingUnderTheMouseShowNoTip)
{
    TipHolder holder ("Tip");
    display.setDefaultText ("Hover a control");

    const struct
    {
        const char* name;
        juce::Component* component;
        bool foreground, touch;
    } cases[] = {
        { "touch", &holder, true, true },
        { "host in the background", &holder, false, false },
        { "nothing under the mouse", nullptr, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case first shows "Tip", so the check sees the line being cleared rather than
        // already empty.
        hover (&holder);
        ASSERT_EQ (display.getTooltipText(), "Tip");
        hover (c.component, c.foreground, c.touch);
        EXPECT_TRUE (display.getTooltipText().isEmpty());
        EXPECT_EQ (display.getText().getText(), "Hover a control");
        // The default text is drawn in the default text colour, not the tip colour.
        EXPECT_EQ (display.getText().getAttribute (0).colour, display.findColour (Display::defaultTextColourId));
    }
}

// While the modal component is in its modal state, a tip behind it is not shown but a tip inside
// it is. After the modal state ends, the tip behind it shows again.
TEST_F (TooltipDisplayTest, ModalComponentHidesTipsBehindIt)
{
    juce::Component parent;
    TipHolder behind ("Behind");
    TipHolder insideModal ("Inside");
    juce::Component modal;
    parent.addAndMakeVisible (behind);
    parent.addAndMakeVisible (modal);
    modal.addAndMakeVisible (insideModal);

    modal.enterModalState (false);
    hover (&behind);
    EXPECT_TRUE (display.getTooltipText().isEmpty());
    hover (&insideModal);
    EXPECT_EQ (display.getTooltipText(), "Inside");
    modal.exitModalState (0);

    hover (&behind);
    EXPECT_EQ (display.getTooltipText(), "Behind");
}

// The footer's background colour is passed on to the display, and opacity follows the colour's
// alpha: full alpha gives opaque, half alpha does not. At a width of 30 the display gets no width
// at all.
TEST (TooltipFooterTest, FooterLendsItsColourToTheLineAndLeavesTheCornerFree)
{
    mv::pluginCore::PluginFooterComponent footer;
    footer.setColour (mv::pluginCore::PluginFooterComponent::backgroundColourId, juce::Colour (0xff204060));
    EXPECT_EQ (footer.getTooltipDisplay().findColour (Display::backgroundColourId), juce::Colour (0xff204060));
    EXPECT_TRUE (footer.isOpaque());
    EXPECT_TRUE (footer.getTooltipDisplay().isOpaque());

    footer.setColour (mv::pluginCore::PluginFooterComponent::backgroundColourId, juce::Colour (0x80204060));
    EXPECT_FALSE (footer.isOpaque());
    EXPECT_FALSE (footer.getTooltipDisplay().isOpaque());

    footer.setSize (30, 36);
    EXPECT_EQ (footer.getTooltipDisplay().getWidth(), 0);
}

TEST (TooltipEditorTest, ControlTipsReachTheFooterLine)
{
    TestFolders::clear();
    // The editor is opened on a simulated 3840 by 2160 display. The remembered editor size is
    // forgotten before and after, so a stored size neither shapes this test nor carries over to
    // later ones.
    const ScopedDisplays displays ({ displayWithUserArea (3840, 2160) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    auto editor = openEditor (processor);
    editor->setSize (1050, 457);

    auto& line = editor->getFooter().getTooltipDisplay();
    editor->getHeader().getUndoButton().setTooltip ("Undo the **last** change");
    // Touch is off and the host is in the foreground, so the button's tip is shown with its marks
    // removed.
    line.tick ({ &editor->getHeader().getUndoButton(), false, true });
    EXPECT_EQ (line.getText().getText(), "Undo the last change");
    forgetRememberedSize (processor);
}
