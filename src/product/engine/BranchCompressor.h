#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

/** The peak compressor inside a branch loop: stereo-linked detection.

    Both sides see the same peak through the same time constants, so their envelopes are
    always the same number: one envelope and one gain serve both sides. The gain is 1
    exactly while the envelope stays at or below the threshold, so the power function runs
    only for loud signals.
*/
class BranchCompressor
{
public:
    BranchCompressor();

    /** Recomputes the time constants when the sample rate changes; clears the envelopes. */
    void prepare (double sampleRate) noexcept;

    /** Clears the envelopes. */
    void reset() noexcept;

    /** Compresses one stereo sample in place. */
    void processSample (float& left, float& right) noexcept
    {
        const auto gain = nextGain (std::max (std::abs (left), std::abs (right)));
        left *= gain;
        right *= gain;
    }

    /** Moves the envelope towards a stereo peak by one sample and returns the gain that
        both sides get. */
    float nextGain (float peak) noexcept
    {
        const auto coefficient = peak >= envelope ? attackCoefficient : releaseCoefficient;
        envelope = peak + (envelope - peak) * coefficient;
        return computeGain (envelope);
    }

    /** The gain for an envelope value, as the detector applies it. */
    float computeGain (float envelopeValue) const noexcept
    {
        return envelopeValue <= thresholdGain ? 1.0f : gainAboveThreshold (envelopeValue);
    }

    float getThresholdGain() const noexcept { return thresholdGain; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    /** The envelope of a side (the sides share it). */
    float getEnvelope (int channel) const noexcept
    {
        juce::ignoreUnused (channel);
        return envelope;
    }

    static constexpr float thresholdDb = -6.0f;
    static constexpr float ratio = 2.0f;
    static constexpr float attackMs = 10.0f;
    static constexpr float releaseMs = 100.0f;

private:
    float gainAboveThreshold (float envelopeValue) const noexcept;

    float sampleRate = 0.0f;
    float thresholdGain;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float envelope = 0.0f;
};
