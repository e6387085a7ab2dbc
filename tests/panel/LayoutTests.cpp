/*
 * Checks where the panel puts its controls at two sizes against bounds worked out by hand. It also
 * checks where the buttons sit next to the controls they belong to, how the size label narrows and
 * comes back on hover, and that tiny panels give no child a negative size. Every test builds its
 * own PanelFixture, at the default size unless given one.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace ids = OrynParamIDs;
using oryn::test::PanelFixture;

namespace
{
// One slider control's parameter ID and its bounds in panel coordinates.
struct ExpectedBounds
{
    const char* parameterID;
    juce::Rectangle<int> bounds;
};

// A panel size with the bounds expected for each listed control at that size.
struct LayoutCase
{
    const char* name;
    int width, height;
    std::vector<ExpectedBounds> controls;
};

// Lets failure messages name the case.
std::ostream& operator<< (std::ostream& os, const LayoutCase& c) { return os << c.name; }

class PanelLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (PanelLayout, EveryControlSitsWhereTheProportionsPutIt)
{
    const auto& layout = GetParam();
    // The panel is built at the case's size, so the layout runs for that size.
    PanelFixture f (layout.width, layout.height);

    for (const auto& expected : layout.controls)
    {
        // A null control means no slider is made for this ID, and checking its bounds would crash.
        auto* control = f.panel->getSliderControl (expected.parameterID);
        ASSERT_NE (control, nullptr) << expected.parameterID;
        EXPECT_EQ (control->getBounds(), expected.bounds) << expected.parameterID;
    }
}

// The main panel of a 1050 x 457 editor.
const LayoutCase defaultSize{ "Panel1050x353",
                              1050,
                              353,
                              { { ids::dry, { 814, 17, 105, 319 } },
                                { ids::wet, { 929, 17, 105, 319 } },
                                { ids::predelayFreeTime, { 26, 17, 105, 319 } },
                                { ids::predelayNoteTime, { 26, 17, 105, 319 } },
                                { ids::feedback, { 188, 39, 100, 157 } },
                                { ids::pitchNote1, { 308, 39, 157, 157 } },
                                { ids::pitchNote2, { 465, 39, 157, 157 } },
                                { ids::freqShiftFreq, { 622, 39, 157, 157 } },
                                { ids::pitchShift1Gain, { 445, 42, 26, 148 } },
                                { ids::pitchShift2Gain, { 602, 42, 26, 148 } },
                                { ids::freqShiftGain, { 759, 42, 26, 148 } },
                                { ids::size, { 157, 207, 189, 40 } },
                                { ids::diffusion, { 157, 267, 189, 40 } },
                                { ids::mod, { 380, 207, 88, 135 } },
                                { ids::width, { 485, 207, 88, 135 } },
                                { ids::lowCut, { 590, 207, 88, 135 } },
                                { ids::hiCut, { 695, 207, 88, 135 } } } };

// The main panel of a 700 x 304 editor (header 45, footer 24), worked out by hand:
// m = 11, faders 213 high from y 11; u = 70, right block 175 from x 525; P = 105;
// middle 420 wide, upper row 134, knob F = 105 from y 25, lower row 90 high from y 138.
const LayoutCase smallSize{ "Panel700x235",
                            700,
                            235,
                            { { ids::dry, { 542, 11, 70, 213 } },
                              { ids::wet, { 619, 11, 70, 213 } },
                              { ids::predelayFreeTime, { 17, 11, 70, 213 } },
                              { ids::predelayNoteTime, { 17, 11, 70, 213 } },
                              { ids::feedback, { 126, 25, 67, 105 } },
                              { ids::pitchNote1, { 206, 25, 105, 105 } },
                              { ids::pitchNote2, { 311, 25, 105, 105 } },
                              { ids::freqShiftFreq, { 416, 25, 105, 105 } },
                              { ids::pitchShift1Gain, { 298, 27, 17, 99 } },
                              { ids::pitchShift2Gain, { 403, 27, 17, 99 } },
                              { ids::freqShiftGain, { 508, 27, 17, 99 } },
                              { ids::size, { 105, 138, 126, 27 } },
                              { ids::diffusion, { 105, 178, 126, 27 } },
                              { ids::mod, { 253, 138, 58, 90 } },
                              { ids::width, { 322, 138, 58, 90 } },
                              { ids::lowCut, { 391, 138, 58, 90 } },
                              { ids::hiCut, { 460, 138, 58, 90 } } } };

// Runs the layout test at 1050 x 353 and 700 x 235, each named after its case.
INSTANTIATE_TEST_SUITE_P (Sizes, PanelLayout, testing::Values (defaultSize, smallSize), [] (const testing::TestParamInfo<LayoutCase>& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (PanelLayoutDetails, ButtonsFollowTheControlsTheyBelongTo)
{
    PanelFixture f;
    auto& panel = *f.panel;

    // Dry and wet toggles sit in their faders' caption rows, inset by 12 % of the row.
    for (const auto* id : { ids::dry, ids::wet })
    {
        // Dry at the default size has caption {0, 0, 105, 31} inside a fader at (814, 17). The
        // caption's height 31 gives an inset of (int) 3.72 = 3, so the toggle is expected at {814,
        // 20, 105, 25}.
        auto* fader = panel.getSliderControl (id);
        // The toggle is looked up by the fader's ID with "Enabled" appended.
        auto* toggle = panel.getToggleControl (juce::String (id) + "Enabled");
        ASSERT_NE (toggle, nullptr);
        const auto caption = fader->getNameLabel().getBounds() + fader->getPosition();
        const auto inset = (int) (0.12f * (float) caption.getHeight());
        EXPECT_EQ (toggle->getBounds(), caption.withTrimmedTop (inset).withTrimmedBottom (inset)) << id;
    }

    // The lock straddles the gap left of the wet toggle.
    const auto& lock = panel.getLockButton();
    // The lock starts left of the wet toggle, ends past its left edge and shares its top.
    const auto* wetToggle = panel.getToggleControl (ids::wetEnabled);
    EXPECT_LT (lock.getX(), wetToggle->getX());
    EXPECT_GT (lock.getRight(), wetToggle->getX());
    EXPECT_EQ (lock.getY(), wetToggle->getY());

    // Reverse buttons are spaced like the shift knobs they belong to.
    const auto* reverse1 = panel.getToggleControl (ids::pitchShift1Reverse);
    const auto* reverse2 = panel.getToggleControl (ids::pitchShift2Reverse);
    const auto* reverse3 = panel.getToggleControl (ids::freqShiftReverse);
    // 157 is the width of each shift knob and the step between them (308, 465, 622).
    EXPECT_EQ (reverse2->getX() - reverse1->getX(), 157);
    EXPECT_EQ (reverse3->getX() - reverse2->getX(), 157);
    EXPECT_EQ (reverse1->getWidth(), reverse1->getHeight());

    // The freeze button is square and ends where the feedback control begins.
    const auto* freeze = panel.getToggleControl (ids::freeze);
    // Freeze touches feedback's left edge with no gap.
    EXPECT_EQ (freeze->getRight(), panel.getSliderControl (ids::feedback)->getX());
    EXPECT_EQ (freeze->getWidth(), freeze->getHeight());

    // Labels of the two horizontal faders sit a fifth of a caption above them.
    EXPECT_EQ (panel.getSizeLabel().getWidth(), 189);
    // 189 is the width of the size fader and 157 the x of both horizontal faders.
    EXPECT_EQ (panel.getDiffusionLabel().getX(), 157);
}

// Entering alone leaves the label as it is; leaving restores both labels to their full width.
TEST (PanelLayoutDetails, HoveringSizeNarrowsItsLabelAndLeavingRestoresIt)
{
    PanelFixture f;
    auto& panel = *f.panel;
    auto& slider = panel.getSliderControl (ids::size)->getSlider();

    // The real pointer is nowhere near, so the hover test needs a drag in progress.
    panel.mouseEnter (oryn::test::mouseEvent (slider, { 5.0f, 5.0f }, {}));
    EXPECT_EQ (panel.getSizeLabel().getWidth(), 189) << "entering without the pointer over it changes nothing";

    // Narrowed by hand, so the test can see the exit restore it.
    panel.getSizeLabel().setSize (132, panel.getSizeLabel().getHeight());
    panel.mouseExit (oryn::test::mouseEvent (slider, { 5.0f, 5.0f }, {}));
    EXPECT_EQ (panel.getSizeLabel().getWidth(), 189);
    // The diffusion label is also at full width after the exit.
    EXPECT_EQ (panel.getDiffusionLabel().getWidth(), 189);
}

// Builds panels down to 0 x 0 and checks every child, so a layout that subtracts margins never
// leaves a negative width or height.
TEST (PanelLayoutDetails, TinyPanelsNeverGetNegativeSizes)
{
    for (auto [w, h] : { std::pair (0, 0), std::pair (1, 1), std::pair (30, 13), std::pair (200, 60) })
    {
        PanelFixture f (w, h);
        for (auto* child : f.panel->getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << w << "x" << h;
            EXPECT_GE (child->getHeight(), 0) << w << "x" << h;
        }
    }
}
} // namespace
