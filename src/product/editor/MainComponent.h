#pragma once

#include "OrynAudioProcessor.h"
#include "PitchNoteSlider.h"
#include "editor/ComponentIgnoringRightButton.h"
#include "editor/PluginSliderControl.h"
#include "editor/PluginToggleControl.h"

#include <array>
#include <atomic>

/** The panel between header and footer: a control for each of the 24 parameters and the
    dry/wet lock, laid out in proportion to the panel's size.

    Display states derived from parameter values (enablement, which pre-delay fader shows,
    pointer brightness) are refreshed by a 40 ms timer whenever a watched parameter changed;
    the parameter callback itself, which may come from the audio thread, only raises a flag.
*/
class MainComponent : public juce::Component,
                      public juce::Timer,
                      public juce::AudioProcessorParameter::Listener
{
public:
    using ToggleControl = mv::pluginCore::PluginToggleControl;
    using SliderControl = mv::pluginCore::PluginSliderControl;
    using LockButton = mv::pluginCore::ComponentIgnoringRightButton<juce::DrawableButton>;

    explicit MainComponent (OrynAudioProcessor& processor);
    ~MainComponent() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void timerCallback() override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** (Re)creates the seven toggle controls and the lock button. */
    void rebuildToggleButtons();

    /** The slider control of a parameter ID, or null. */
    SliderControl* getSliderControl (const juce::String& parameterID) noexcept;
    /** The toggle control of a parameter ID, or null. */
    ToggleControl* getToggleControl (const juce::String& parameterID) noexcept;
    LockButton& getLockButton() noexcept { return *lockButton; }
    juce::Label& getSizeLabel() noexcept { return sizeLabel; }
    juce::Label& getDiffusionLabel() noexcept { return diffusionLabel; }
    bool isRefreshPending() const noexcept { return refreshPending.load(); }

    static constexpr int refreshIntervalMs = 40;

private:
    static constexpr int numSliderControls = 17;
    std::array<SliderControl*, numSliderControls> allSliderControls() noexcept;

    void applySliderSettings (SliderControl& control);
    void lockButtonClicked();
    void refreshDisplayStates();
    void setUpAccessibility();
    void setUpFocusOrder();
    bool isOn (int watchedIndex) const;
    float valueOf (int watchedIndex) const;

    void layOutFaders (int width, int height);
    void layOutMiddle (int width, int height);

    OrynAudioProcessor& processor;

    SliderControl predelayFreeTimeControl, predelayNoteControl, feedbackControl;
    PitchNoteSlider shift1Control, shift2Control;
    SliderControl shift3Control;
    std::unique_ptr<ToggleControl> reverse1Toggle, reverse2Toggle, reverse3Toggle, freezeToggle, syncToggle;
    SliderControl shift1LevelControl, shift2LevelControl, shift3LevelControl;
    juce::Label sizeLabel, diffusionLabel;
    SliderControl sizeControl, diffusionControl;
    SliderControl widthControl, modControl, lowCutControl, hiCutControl;
    SliderControl dryControl, wetControl;
    std::unique_ptr<ToggleControl> dryToggle, wetToggle;
    std::unique_ptr<LockButton> lockButton;

    juce::Colour backgroundColour{ 0xff555555 };

    enum Watched
    {
        dryEnabledParam,
        wetEnabledParam,
        freezeParam,
        syncParam,
        shift1GainParam,
        shift2GainParam,
        freqShiftGainParam,
        numWatched
    };
    std::array<juce::RangedAudioParameter*, numWatched> watched{};
    std::atomic<bool> refreshPending{ true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
