/*
 * Declares a captioned slider bound to one parameter or, for a two-value slider, to two. It
 * listens to the value tree state for parameter changes and to its labels for committed text, and
 * can broadcast changes to its own listeners. The slider is tied to its parameters either through
 * a single SliderParameterAttachment or through the two-value attachment's Pimpl. Value labels are
 * kept per index and rebuilt through recreateValueLabel. To the host-control interface it reports
 * itself as a slider keyed by its first parameter ID.
 */
#pragma once

#include "HostParameterControl.h"
#include "ParameterSlider.h"
#include "TwoValueSliderAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mv::pluginCore
{
/** A slider with a caption, bound to one parameter, or to two (one per thumb of a two-value
    slider). Double-click or alt-click resets it to the parameter's default. */
class PluginSliderControl : public juce::Component,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::Label::Listener,
                            public HostParameterControl
{
public:
    PluginSliderControl (juce::AudioProcessorValueTreeState& state,
                         const juce::StringArray& parameterIDs,
                         juce::Slider::SliderStyle style,
                         const juce::String& caption);
    ~PluginSliderControl() override;

    /** The single-parameter control the main panel builds. */
    static std::unique_ptr<PluginSliderControl> create (juce::AudioProcessorValueTreeState& state,
                                                        const juce::String& parameterID,
                                                        juce::Slider::SliderStyle style,
                                                        const juce::String& caption);

    ParameterSlider& getSlider() noexcept { return *slider; }
    const ParameterSlider& getSlider() const noexcept { return *slider; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    const juce::StringArray& getParameterIDs() const noexcept { return parameterIDs; }
    /** The parameter of the first ID, or null. */
    juce::RangedAudioParameter* getParameter() const noexcept { return attachedParameters.isEmpty() ? nullptr : attachedParameters.getFirst(); }

    Kind getHostParameterControlKind() const override { return Kind::slider; }
    // Only the first ID is reported, so a two-parameter control is known to the host by its first
    // parameter alone.
    juce::String getHostParameterID() const override { return parameterIDs[0]; }

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void labelTextChanged (juce::Label* label) override;
    // Opening and closing the label editor need no reaction; only committed text, through
    // labelTextChanged, is handled.
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

protected:
    // Protected so that subclasses can reach the same state the control was built with.
    juce::AudioProcessorValueTreeState& valueTreeState;

private:
    static bool isRotary (juce::Slider::SliderStyle style) noexcept;
    void recreateValueLabel (int index);

    juce::StringArray parameterIDs;
    std::unique_ptr<ParameterSlider> slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    // The counterpart of attachment for two-value sliders, where the two IDs drive the two thumbs.
    std::unique_ptr<TwoValueSliderAttachment::Pimpl> twoValueAttachment;
    // Owned here, so the labels are deleted with the control or when recreateValueLabel replaces
    // one.
    juce::OwnedArray<juce::Label> valueLabels;
    juce::Label nameLabel;
    // The resolved parameters; getParameter returns the first entry, or null while the array is
    // empty.
    juce::Array<juce::RangedAudioParameter*> attachedParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSliderControl)
};
} // namespace mv::pluginCore
