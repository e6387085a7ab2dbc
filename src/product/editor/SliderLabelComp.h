#pragma once

#include "OrynLookAndFeel.h"

/** The text box of every slider. A rotary slider's text box sits over the knob, so it
    hands the mouse on to the slider (drag, wheel) and opens its editor itself. */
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
    /** Menu clicks and the reset chord belong to the control around the slider. */
    static bool isFilteredPress (const juce::ModifierKeys& mods) noexcept;
    juce::Slider* findRotarySlider() const;
    void repaintSlider() const;
};
