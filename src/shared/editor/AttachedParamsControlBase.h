#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace mv::pluginCore
{
/** Hears a set of parameters on any thread and applies their values to a control on the
    message thread: at once when already there, else through an asynchronous update that
    applies the latest value of every parameter that changed. */
class AttachedParamsControlBase : public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater
{
public:
    AttachedParamsControlBase (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids);
    ~AttachedParamsControlBase() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    /** Applies a value (plain units) of one of the parameters to the control. */
    virtual void setValue (const juce::String& parameterID, float newValue) = 0;

protected:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::StringArray parameterIDs;

private:
    static constexpr int pendingSlots = 101;

    juce::CriticalSection pendingLock;
    juce::HashMap<juce::String, float> pendingValues{ pendingSlots };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttachedParamsControlBase)
};
} // namespace mv::pluginCore
