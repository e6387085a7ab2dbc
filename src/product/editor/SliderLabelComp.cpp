#include "SliderLabelComp.h"

#include "PitchNoteSlider.h"
#include "editor/ComponentIgnoringRightButton.h"

namespace
{
bool isRotaryStyle (const juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag
           || style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::RotaryHorizontalVerticalDrag;
}

bool isHorizontalTextStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
           || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}
} // namespace

bool OrynLookAndFeel::SliderLabelComp::isFiltered (const juce::MouseEvent& e)
{
    return mv::pluginCore::ComponentIgnoringRightButton<juce::Label>::isFilteredPress (e.mods);
}

juce::Slider* OrynLookAndFeel::SliderLabelComp::findRotarySlider() const
{
    if (auto* pitch = findParentComponentOfClass<PitchNoteSlider>())
        return isRotaryStyle (pitch->getSlider()) ? &pitch->getSlider() : nullptr;

    if (auto* slider = findParentComponentOfClass<juce::Slider>())
        return isRotaryStyle (*slider) ? slider : nullptr;

    return nullptr;
}

void OrynLookAndFeel::SliderLabelComp::repaintSlider() const
{
    if (auto* slider = findParentComponentOfClass<juce::Slider>())
        slider->repaint();
}

void OrynLookAndFeel::SliderLabelComp::mouseEnter (const juce::MouseEvent&) { repaintSlider(); }
void OrynLookAndFeel::SliderLabelComp::mouseExit (const juce::MouseEvent&) { repaintSlider(); }

void OrynLookAndFeel::SliderLabelComp::mouseDown (const juce::MouseEvent& e)
{
    if (isFiltered (e))
        return;

    if (auto* slider = findRotarySlider())
        slider->mouseDown (e.getEventRelativeTo (slider));
}

void OrynLookAndFeel::SliderLabelComp::mouseDrag (const juce::MouseEvent& e)
{
    if (isFiltered (e))
        return;

    if (auto* slider = findRotarySlider())
        slider->mouseDrag (e.getEventRelativeTo (slider));
}

void OrynLookAndFeel::SliderLabelComp::mouseUp (const juce::MouseEvent& e)
{
    if (isFiltered (e))
        return;

    if (auto* pitch = findParentComponentOfClass<PitchNoteSlider>())
    {
        if (! e.mouseWasDraggedSinceMouseDown())
            pitch->showMenu (*this);

        auto& slider = pitch->getSlider();
        slider.mouseUp (e.getEventRelativeTo (&slider));
        slider.repaint();
        return;
    }

    if (isEditableOnSingleClick() && isEnabled() && contains (e.getPosition()) && ! e.mouseWasDraggedSinceMouseDown())
        showEditor();

    if (auto* slider = findRotarySlider())
    {
        slider->mouseUp (e.getEventRelativeTo (slider));
        slider->repaint();
    }
}

void OrynLookAndFeel::SliderLabelComp::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isFiltered (e))
        return;

    if (isEditableOnDoubleClick() && isEnabled())
        showEditor();
}

void OrynLookAndFeel::SliderLabelComp::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* slider = findRotarySlider())
        slider->mouseWheelMove (e.getEventRelativeTo (slider), wheel);
    else
        juce::Label::mouseWheelMove (e, wheel);
}

juce::TextEditor* OrynLookAndFeel::SliderLabelComp::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    textEditor->setBorder ({});
    textEditor->setJustification (getJustificationType());
    textEditor->setFont (labelFont);
    textEditor->applyFontToAllText (labelFont);
    textEditor->setIndents (editorLeftIndent, juce::roundToInt (((float) getHeight() - labelFont.getHeight()) * 0.5f));
    return textEditor;
}

juce::Label* OrynLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new mv::pluginCore::ComponentIgnoringRightButton<SliderLabelComp>();
    const auto style = slider.getSliderStyle();

    label->setJustificationType (isHorizontalTextStyle (style) ? juce::Justification::centredRight : juce::Justification::centred);
    label->setTooltip (slider.getTooltip());
    label->setBorderSize ({});
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto highlight = slider.findColour (juce::Slider::textBoxHighlightColourId);
    const auto isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;

    label->setColour (juce::Label::textColourId, textColour);
    label->setColour (juce::Label::textWhenEditingColourId, textColour);
    label->setColour (juce::Label::backgroundColourId, isBar ? juce::Colours::transparentBlack : background);
    label->setColour (juce::Label::outlineColourId, outline);
    label->setColour (juce::Label::backgroundWhenEditingColourId, background);
    label->setColour (juce::TextEditor::textColourId, textColour);
    label->setColour (juce::TextEditor::outlineColourId, outline);
    label->setColour (juce::TextEditor::focusedOutlineColourId, outline);
    label->setColour (juce::TextEditor::highlightColourId, highlight);
    label->setColour (juce::TextEditor::highlightedTextColourId, highlight.contrasting (0.8f));
    return label;
}
