#pragma once

#include "editor/PluginSliderControl.h"

/** A slider control for an interval parameter, with a menu of the 29 interval names. The
    menu is opened from the slider's text box; it always shows the current interval ticked. */
class PitchNoteSlider : public mv::pluginCore::PluginSliderControl,
                        private juce::AsyncUpdater
{
public:
    PitchNoteSlider (juce::AudioProcessorValueTreeState& state,
                     const juce::String& parameterID,
                     juce::Slider::SliderStyle style,
                     const juce::String& caption);
    ~PitchNoteSlider() override;

    static std::unique_ptr<PitchNoteSlider> create (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& parameterID,
                                                    juce::Slider::SliderStyle style,
                                                    const juce::String& caption);

    /** Rebuilds the interval menu from the current value. Message thread only. */
    void rebuildMenu();

    /** Shows the interval menu below the given component (the slider's text box). */
    void showMenu (juce::Component& target);

    const juce::PopupMenu& getMenu() const noexcept { return menu; }

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    void handleAsyncUpdate() override { rebuildMenu(); }

    juce::PopupMenu menu;
    bool menuShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchNoteSlider)
};
