/*
 * Implements the slider text box so that pointer gestures over it act on the enclosing rotary
 * slider. A press, drag or wheel move turns the knob. A click without a drag opens the text
 * editor, or the interval menu for an interval picker. Presses filtered by the rule of
 * ComponentIgnoringRightButton are dropped first. Entering and leaving repaint the parent slider,
 * and the editor is styled to sit where the label's text was.
 */
#include "SliderLabelComp.h"

#include "PitchNoteSlider.h"
#include "editor/ComponentIgnoringRightButton.h"

bool OrynLookAndFeel::SliderLabelComp::isFilteredPress (const juce::ModifierKeys& mods) noexcept
{
    return mv::pluginCore::ComponentIgnoringRightButton<juce::Label>::isFilteredPress (mods);
}

juce::Slider* OrynLookAndFeel::SliderLabelComp::findRotarySlider() const
{
    auto* slider = findParentComponentOfClass<juce::Slider>();
    // For a linear slider, or with no slider above, the forwarding handlers do nothing. The
    // label's own press handling is not called either.
    return slider != nullptr && slider->isRotary() ? slider : nullptr;
}

void OrynLookAndFeel::SliderLabelComp::repaintSlider() const
{
    if (auto* slider = findParentComponentOfClass<juce::Slider>())
        slider->repaint();
}

void OrynLookAndFeel::SliderLabelComp::mouseEnter (const juce::MouseEvent&)
{
    repaintSlider();
}

void OrynLookAndFeel::SliderLabelComp::mouseExit (const juce::MouseEvent&)
{
    repaintSlider();
}

void OrynLookAndFeel::SliderLabelComp::mouseDown (const juce::MouseEvent& e)
{
    if (isFilteredPress (e.mods))
        return;
    if (auto* slider = findRotarySlider())
        slider->mouseDown (e.getEventRelativeTo (slider));
}

void OrynLookAndFeel::SliderLabelComp::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* slider = findRotarySlider())
        slider->mouseDrag (e.getEventRelativeTo (slider));
}

void OrynLookAndFeel::SliderLabelComp::mouseUp (const juce::MouseEvent& e)
{
    if (isFilteredPress (e.mods))
        return;

    // An interval picker opens its menu on a click without drag instead of an editor.
    if (auto* pitch = findParentComponentOfClass<PitchNoteSlider>())
    {
        if (! e.mouseWasDraggedSinceMouseDown())
            pitch->showMenu (*this);

        // The release is forwarded even when the menu opens, so the slider ends the gesture it
        // started on mouseDown.
        auto& slider = pitch->getSlider();
        slider.mouseUp (e.getEventRelativeTo (&slider));
        slider.repaint();
        return;
    }

    // A click without a drag edits the value; a drag only turned the knob.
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
    if (isFilteredPress (e.mods))
        return;
    if (isEditableOnDoubleClick() && isEnabled())
        showEditor();
}

void OrynLookAndFeel::SliderLabelComp::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* slider = findRotarySlider())
        slider->mouseWheelMove (e.getEventRelativeTo (slider), wheel);
}

juce::TextEditor* OrynLookAndFeel::SliderLabelComp::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    textEditor->setBorder ({});
    textEditor->setJustification (getJustificationType());
    textEditor->setFont (labelFont);
    // The left indent is 4, and the top indent is half the spare height: for a height of 20 and a
    // 14-pixel font that gives 3, which centres the text as the label drew it.
    textEditor->setIndents (4, juce::roundToInt (((float) getHeight() - labelFont.getHeight()) * 0.5f));
    return textEditor;
}
