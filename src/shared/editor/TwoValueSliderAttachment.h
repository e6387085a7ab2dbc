#pragma once

#include "AttachedParamsControlBase.h"

namespace mv::pluginCore
{
/** Binds the two thumbs of a two-value slider to two parameters (the first ID to the
    minimum thumb, the second to the maximum thumb). */
class TwoValueSliderAttachment
{
public:
    class Pimpl : public AttachedParamsControlBase,
                  private juce::Slider::Listener
    {
    public:
        Pimpl (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids, juce::Slider& slider);
        ~Pimpl() override;

        void setValue (const juce::String& parameterID, float newValue) override;

    private:
        void sliderValueChanged (juce::Slider*) override;
        void sliderDragStarted (juce::Slider*) override;
        void sliderDragEnded (juce::Slider*) override;
        void sendToParameter (const juce::String& parameterID, double plainValue);

        static constexpr int minimumThumb = 1;
        static constexpr int maximumThumb = 2;

        juce::Slider& slider;
        int draggedThumb = minimumThumb;
        juce::String minParamID, maxParamID;
        bool applyingParameterValue = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pimpl)
    };

    TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids, juce::Slider& slider)
        : pimpl (std::make_unique<Pimpl> (state, ids, slider))
    {
    }

private:
    std::unique_ptr<Pimpl> pimpl;
};
} // namespace mv::pluginCore
