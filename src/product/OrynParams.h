#pragma once

#include "OrynParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The product's host parameters, built from OrynParameterTable, and their texts. */
struct OrynParams
{
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The interval names of the two pitch parameters, index = parameter value. */
    static const juce::StringArray& getIntervalNames();

    /** The note names of the synced pre-delay, index = parameter value. */
    static const juce::StringArray& getNoteNames();

    /** Frequency-shift value text: whole hertz from 10 Hz, one decimal from 1 Hz, else two. */
    static juce::String frequencyShiftText (float hertz);
};
