#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** Plays a preset file as a user would hear it: loaded through the preset manager of a fresh
    processor, fed a noise burst, then silence; with the grain jitter fixed so that every run
    sounds the same. */
struct PresetAudition
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    static constexpr juce::int64 jitterSeed = 20261212;

    static constexpr double burstSeconds = 0.3;
    static constexpr float burstPeak = 0.5f; // -6 dBFS
    static constexpr double tailSeconds = 6.0;

    /** The frozen render: freeze switches on while the tail rings, and is then held. */
    static constexpr double freezeAtSeconds = 1.0;
    static constexpr double frozenSeconds = 4.0;
    static constexpr double sustainDropDb = 10.0;

    /** The tail's brightness is taken over this long once the input has stopped. */
    static constexpr double centroidSeconds = 1.5;
    /** The tail's level is taken over the first second once the input has stopped. */
    static constexpr double tailLevelSeconds = 1.0;

    struct Result
    {
        bool loaded = false; // the preset manager took the file
        double tailLevelDb = 0.0; // RMS over the first second after the input stops
        double reverberationSeconds = 0.0; // RT60 of the tail
        double centroidHz = 0.0; // of the tail
        float peak = 0.0f; // of the whole render
        bool finite = false;
        double frozenSustainSeconds = -1.0; // within sustainDropDb after freezing; < 0: not measured
    };

    /** White noise of burstSeconds at burstPeak with short fades, then silence up to the length. */
    static juce::AudioBuffer<float> makeInput (double totalSeconds);

    /** Renders the input through a processor that has loaded the preset; freeze switches on
        at freezeAt seconds when that is not negative. Empty when the file does not load. */
    static juce::AudioBuffer<float> render (const juce::File& preset, const juce::AudioBuffer<float>& input, double freezeAt = -1.0);

    /** The plain render, measured; with measureFreeze also the frozen render's sustain. */
    static Result audition (const juce::File& preset, bool measureFreeze);
};
