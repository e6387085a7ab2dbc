#pragma once

#include "OrynLookAndFeel.h"

/** A slider's text box that passes presses, drags and the wheel on to a rotary slider, so
    that a knob turns wherever it is grabbed, and opens the interval menu of a PitchNoteSlider
    on a click without drag. Editable boxes open their editor on a click as usual. */
class OrynLookAndFeel::SliderLabelComp : public juce::Label
{
public:
    SliderLabelComp() = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    static bool isFiltered (const juce::MouseEvent& e);
    juce::Slider* findRotarySlider() const;
    void repaintSlider() const;

    static constexpr int editorLeftIndent = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp)
};
