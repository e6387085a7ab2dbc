/*
 * Checks the layout and font metrics the Oryn look and feel computes for sliders, popup menus,
 * text buttons and labels, and how a slider's text box reacts to mouse drags. Each test makes a
 * Look first, then plain JUCE components sized by hand, and asks the look and feel for bounds,
 * fonts or pixels, so every expected number follows from the sizes set here. Properties on a
 * component or on its parent (button slider, header, tooltip line, font scale, vertical, bold)
 * switch the look and feel to other rules.
 */
#include "editor/OrynLookAndFeel.h"
#include "editor/SharedLookAndFeel.h"
#include "editor/SliderLabelComp.h"

#include <gtest/gtest.h>

namespace
{
// Holds a shared Oryn look and feel for one test; dereferencing gives the look and feel itself,
// hence the (*look).method calls.
struct Look
{
    mv::pluginCore::SharedLookAndFeel<OrynLookAndFeel> shared;
    OrynLookAndFeel& operator*() const { return shared.get(); }
};

TEST (OrynMetrics, RotarySliderTextBoxSitsInTheMiddle)
{
    Look look;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    knob.setSize (100, 80);
    // The 80 by 20 text box is centred in the 100 by 80 knob: x = (100 - 80) / 2 = 10, y = (80 -
    // 20) / 2 = 30.
    const auto layout = (*look).getSliderLayout (knob);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 100, 80));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (10, 30, 80, 20));

    // A button slider: the text box grows by 5 % of the width each side and is the slider.
    knob.getProperties().set (OrynLookAndFeel::buttonSliderProperty, true);
    const auto button = (*look).getSliderLayout (knob);
    // 5 % of 100 is 5 pixels, so the box widens from x 10..90 to 5..95.
    EXPECT_EQ (button.textBoxBounds, juce::Rectangle<int> (5, 30, 90, 20));
    EXPECT_EQ (button.sliderBounds, button.textBoxBounds);
}

TEST (OrynMetrics, LinearSliderLayoutLeavesRoomForTheThumb)
{
    Look look;
    juce::Slider fader (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    fader.setSize (40, 200);
    const auto layout = (*look).getSliderLayout (fader);
    // The text box takes the bottom 30 pixels of the 200 high fader, from y 170.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 170, 40, 30));
    // Thumb indent 2 at the top and bottom of what the text box leaves.
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 2, 40, 166));

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
    bar.setSize (120, 30);
    const auto barLayout = (*look).getSliderLayout (bar);
    // A linear bar's text box covers the whole slider, and the bar is inset one pixel on every
    // side: 120 by 30 becomes 118 by 28 at (1, 1).
    EXPECT_EQ (barLayout.textBoxBounds, juce::Rectangle<int> (0, 0, 120, 30));
    EXPECT_EQ (barLayout.sliderBounds, juce::Rectangle<int> (1, 1, 118, 28));
}

TEST (OrynMetrics, PopupMenuItemSizes)
{
    Look look;
    int w = 0, h = 0;
    (*look).getIdealPopupMenuItemSize ({}, true, 30, w, h);
    // A separator (second argument true) with a standard height of 30 is 3 high and 50 wide; with
    // no standard height it is 10 high.
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 3);
    (*look).getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (h, 10);

    // Without a standard height: 0.8 of the popup font, which follows the editor width.
    (*look).editorWidth = 1050;
    (*look).getIdealPopupMenuItemSize ("x", false, 0, w, h);
    // The popup font is the editor width over 40, here 26.25, and the item takes 0.8 of it: round
    // (21.0) = 21, so the width checked next is 42.
    EXPECT_EQ (h, juce::roundToInt (0.8f * 1050.0f / 40.0f));
    EXPECT_EQ (w, 2 * h); // short text: at least two item heights

    (*look).getIdealPopupMenuItemSize ("A rather long preset name", false, 20, w, h);
    EXPECT_EQ (h, 20);
    // Long text sets the width: the text measured at 15 pixels, rounded up, plus 20, while the
    // given height of 20 is kept.
    const auto textWidth = (*look).getPopupMenuFont().withHeight (15.0f).getStringWidthFloat ("A rather long preset name");
    EXPECT_EQ (w, (int) std::ceil (textWidth) + 20);
    EXPECT_EQ ((*look).getPopupMenuBorderSize(), 3);
}

TEST (OrynMetrics, TextButtonFontShrinksToFitNarrowButtons)
{
    Look look;
    juce::TextButton wide ("Save");
    wide.setSize (200, 30);
    EXPECT_FLOAT_EQ ((*look).getTextButtonFont (wide, 30).getHeight(), 0.7f * 30.0f);

    juce::TextButton narrow ("A long caption that does not fit");
    narrow.setSize (60, 30);
    const auto textWidth = std::ceil ((*look).labelFont.withHeight (30.0f).getStringWidthFloat (narrow.getButtonText()));
    // When the caption at full height is wider than the button, the height is scaled by button
    // width over text width, cut to a whole number, then multiplied by 0.9.
    const auto fitted = (float) (int) (60.0f / textWidth * 30.0f);
    EXPECT_FLOAT_EQ ((*look).getTextButtonFont (narrow, 30).getHeight(), 0.9f * fitted);

    // Inside the header: 0.8 of the button height, never below 8.
    juce::Component header;
    header.getProperties().set (mv::pluginCore::LookAndFeel::headerMarker, true);
    header.addAndMakeVisible (narrow);
    // 0.8 x 30 = 24; at height 5 the product 4 is raised to the floor of 8.
    EXPECT_FLOAT_EQ ((*look).getTextButtonFont (narrow, 30).getHeight(), 24.0f);
    EXPECT_FLOAT_EQ ((*look).getTextButtonFont (narrow, 5).getHeight(), 8.0f);
}

TEST (OrynMetrics, LabelFontFollowsItsPlace)
{
    Look look;
    juce::Label plain;
    plain.setSize (100, 20);
    EXPECT_FLOAT_EQ ((*look).getLabelFont (plain).getHeight(), 16.0f);

    plain.getProperties().set (mv::pluginCore::LookAndFeel::fontScaleProperty, 0.5);
    EXPECT_FLOAT_EQ ((*look).getLabelFont (plain).getHeight(), 10.0f);

    juce::Slider fader (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    juce::Label inSlider;
    inSlider.setSize (30, 20);
    fader.addAndMakeVisible (inSlider);
    // A label inside a slider gets 12 at this 30 by 20 size, and 18 once marked vertical.
    EXPECT_FLOAT_EQ ((*look).getLabelFont (inSlider).getHeight(), 12.0f);
    inSlider.getProperties().set (mv::pluginCore::LookAndFeel::verticalProperty, true);
    EXPECT_FLOAT_EQ ((*look).getLabelFont (inSlider).getHeight(), 18.0f);

    juce::Component tooltipLine;
    tooltipLine.getProperties().set (mv::pluginCore::LookAndFeel::tooltipDisplayMarker, true);
    juce::Label tip;
    tip.setSize (200, 20);
    tooltipLine.addAndMakeVisible (tip);
    EXPECT_FLOAT_EQ ((*look).getLabelFont (tip).getHeight(), 12.0f);

    tip.getProperties().set (mv::pluginCore::LookAndFeel::boldProperty, true);
    EXPECT_EQ ((*look).getLabelFont (tip).getTypefaceStyle(), (*look).boldLabelFont.getTypefaceStyle());
}

TEST (OrynMetrics, ButtonSliderLabelTextIsShiftedLeft)
{
    Look look;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.getProperties().set (OrynLookAndFeel::buttonSliderProperty, true);
    juce::Label label ({}, "I");
    label.setJustificationType (juce::Justification::centred);
    label.setSize (80, 40);
    slider.addAndMakeVisible (label);

    // Draws a label into a clear 80 by 40 image and returns the alpha-weighted mean x of its ink,
    // or -1 when nothing was drawn.
    const auto inkCentre = [&] (juce::Label& l)
    {
        juce::Image image (juce::Image::ARGB, 80, 40, true);
        juce::Graphics g (image);
        (*look).drawLabel (g, l);
        double sum = 0, weight = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
            {
                const auto a = image.getPixelAt (x, y).getAlpha();
                sum += a * x;
                weight += a;
            }
        return weight > 0 ? sum / weight : -1.0;
    };

    juce::Label plain ({}, "I");
    plain.setJustificationType (juce::Justification::centred);
    plain.setSize (80, 40);
    // The plain centred "I" has its ink near x 40; inside a button slider it must sit about 40 / 4
    // = 10 pixels further left, within one pixel.
    const auto shift = inkCentre (plain) - inkCentre (label);
    EXPECT_NEAR (shift, 40.0 / 4.0, 1.0);
}
} // namespace

namespace
{
// Builds a mouse event on c with zero pressure, orientation, rotation and tilt, one click, and the
// same time for the event and its press; dragged tells whether the mouse moved since the press.
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition, juce::ModifierKeys mods, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downPosition, now, 1, dragged };
}

struct KnobWithTextBox
{
    // A knob at 0.5 of the range 0 to 1; lookAndFeelChanged makes the slider rebuild its text box
    // under the look and feel current at that moment.
    KnobWithTextBox()
    {
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5);
        slider.setSize (100, 100);
        slider.lookAndFeelChanged();
    }

    juce::Label* textBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    /** Presses on the text box and drags it 20 pixels up with the given modifiers. */
    void dragUp (juce::ModifierKeys mods)
    {
        auto* label = dynamic_cast<OrynLookAndFeel::SliderLabelComp*> (textBox());
        ASSERT_NE (label, nullptr);
        const juce::Point<float> start (10.0f, 5.0f), end (10.0f, -15.0f);
        // The left-button flag goes on the press and the drag only; the release carries just the
        // given modifiers.
        label->mouseDown (mouseEvent (*label, start, start, mods.withFlags (juce::ModifierKeys::leftButtonModifier), false));
        label->mouseDrag (mouseEvent (*label, end, start, mods.withFlags (juce::ModifierKeys::leftButtonModifier), true));
        label->mouseUp (mouseEvent (*label, end, start, mods, true));
    }

    juce::Slider slider{ juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow };
};
} // namespace

TEST (OrynSliderTextBox, DraggingTheTextBoxTurnsTheKnob)
{
    // Made before the knob so the knob's text box is built while this look and feel exists; the
    // next line checks it is a SliderLabelComp.
    Look look;
    KnobWithTextBox knob;
    ASSERT_NE (dynamic_cast<OrynLookAndFeel::SliderLabelComp*> (knob.textBox()), nullptr);
    // The 80 by 25 box is centred in the 100 square knob: x = 10, y = (100 - 25) / 2 = 37.5,
    // rounded to 38.
    EXPECT_EQ (knob.textBox()->getBounds(), juce::Rectangle<int> (10, 38, 80, 25));

    knob.dragUp ({});
    EXPECT_GT (knob.slider.getValue(), 0.5);
}

TEST (OrynSliderTextBox, MenuClicksAndTheResetChordDoNotTurnTheKnob)
{
    Look look;
    // A right-button press and the ctrl-alt-command chord must both leave the value alone; each
    // pass uses a fresh knob so one case cannot affect the other.
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::ModifierKeys (juce::ModifierKeys::ctrlAltCommandModifiers) })
    {
        KnobWithTextBox knob;
        knob.dragUp (mods);
        EXPECT_DOUBLE_EQ (knob.slider.getValue(), 0.5);
    }
}
