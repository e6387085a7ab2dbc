#pragma once

/** One block's parameter values as the engine reads them: plain values in the host
    parameters' own units. Toggles count as on from 0.5.

    There is no default set here: the host defaults are the product's, written once in its
    parameter table, which builds the default set from them. A default-built set would
    quietly mean feedback 0, size 0 and every level off, so only zeros() makes an empty one. */
struct EngineParameters
{
    float predelaySyncOption = 0.0f; // toggle
    float predelayFreeTime = 0.0f; // ms
    float predelayNoteTime = 0.0f; // note index
    float feedback = 0.0f; // %
    float size = 0.0f; // %
    float diffusion = 0.0f; // %
    float freeze = 0.0f; // toggle
    float lowCut = 0.0f; // Hz
    float hiCut = 0.0f; // Hz
    float pitchNote1 = 0.0f; // interval index
    float pitchShift1Gain = 0.0f; // %
    float pitchShift1Reverse = 0.0f; // toggle
    float pitchNote2 = 0.0f; // interval index
    float pitchShift2Gain = 0.0f; // %
    float pitchShift2Reverse = 0.0f; // toggle
    float freqShiftFreq = 0.0f; // Hz
    float freqShiftReverse = 0.0f; // toggle
    float freqShiftGain = 0.0f; // %
    float width = 0.0f; // %
    float mod = 0.0f; // %
    float dry = 0.0f; // dB
    float wet = 0.0f; // dB
    float dryEnabled = 0.0f; // toggle
    float wetEnabled = 0.0f; // toggle

    static constexpr int numFields = 24;

    /** Every value 0. */
    static constexpr EngineParameters zeros() noexcept { return {}; }

    static constexpr float toggleThreshold = 0.5f;

    static bool isOn (float toggle) noexcept { return toggle >= toggleThreshold; }

private:
    constexpr EngineParameters() noexcept {}
};

static_assert (sizeof (EngineParameters) == EngineParameters::numFields * sizeof (float));
