#pragma once

#include "AnimatedComponent.h"
#include "ComponentIgnoringRightButton.h"

namespace mv::pluginCore
{
/** The slider inside a PluginSliderControl: ignores right-clicks and carries a hover
    animator. Arrow keys move it by one step as one host gesture. */
class ParameterSlider : public ComponentIgnoringRightButton<AnimatedComponent<juce::Slider>>
{
public:
    explicit ParameterSlider (juce::Slider::SliderStyle style);

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
} // namespace mv::pluginCore
