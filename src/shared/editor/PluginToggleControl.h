#pragma once

#include "HostParameterControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mv::pluginCore
{
/** A button bound to a boolean parameter; its tooltip follows the button state. A toggle for
    an ID the state does not know still toggles visually but drives nothing. */
class PluginToggleControl : public juce::Component,
                            public HostParameterControl,
                            private juce::Button::Listener
{
public:
    PluginToggleControl (juce::AudioProcessorValueTreeState& state,
                         const juce::String& parameterID,
                         std::unique_ptr<juce::Button> button,
                         const juce::String& offTooltip,
                         const juce::String& onTooltip);
    ~PluginToggleControl() override;

    juce::Button& getButton() noexcept { return *button; }
    const juce::Button& getButton() const noexcept { return *button; }
    const juce::String& getParameterID() const noexcept { return parameterID; }
    /** The bound parameter, or null. */
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    Kind getHostParameterControlKind() const override { return Kind::toggle; }
    juce::String getHostParameterID() const override { return parameterID; }

    void resized() override;

private:
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;

    juce::String parameterID, offTooltip, onTooltip;
    std::unique_ptr<juce::Button> button;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginToggleControl)
};
} // namespace mv::pluginCore
