#include "ParameterSlider.h"

namespace mv::pluginCore
{
ParameterSlider::ParameterSlider (juce::Slider::SliderStyle style)
{
    setSliderStyle (style);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, getTextBoxWidth(), getTextBoxHeight());
    setWantsKeyboardFocus (true);
}

bool ParameterSlider::keyPressed (const juce::KeyPress& key)
{
    const auto isStep = key == juce::KeyPress::upKey || key == juce::KeyPress::downKey
                        || key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey;

    if (! isStep || ! isEnabled())
        return juce::Slider::keyPressed (key);

    // Without the drag notification the attachment would send the step outside a gesture.
    const juce::Slider::ScopedDragNotification gesture (*this);
    return juce::Slider::keyPressed (key);
}
} // namespace mv::pluginCore
