/*
 * Smooths a level envelope with attack and release coefficients derived from the sample rate, and
 * maps it to the gain reduction above a threshold.
 */
#include "BranchCompressor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.2831853f;
constexpr float msToSeconds = 0.001f;
constexpr float dbToExponent = 0.05f;

float timeCoefficient (float sampleRate, float milliseconds) noexcept
{
    // Example: at 48000 Hz and 10 ms the exponent is -2pi / 480, about -0.0131, giving about
    // 0.987.
    return std::exp (-twoPi / sampleRate / (milliseconds * msToSeconds));
}
} // namespace

BranchCompressor::BranchCompressor()
    : thresholdGain (std::pow (10.0f, thresholdDb * dbToExponent))
{
}

void BranchCompressor::prepare (double newSampleRate) noexcept
{
    const auto rate = (float) newSampleRate;

    // A rate of zero or below keeps the previous coefficients.
    if (rate != sampleRate && rate > 0.0f)
    {
        sampleRate = rate;
        attackCoefficient = timeCoefficient (sampleRate, attackMs);
        releaseCoefficient = timeCoefficient (sampleRate, releaseMs);
    }

    reset();
}

void BranchCompressor::reset() noexcept
{
    envelope = 0.0f;
}

float BranchCompressor::gainAboveThreshold (float envelopeValue) const noexcept
{
    // Example: ratio 4 with the envelope at twice the threshold gives 2 to the power -0.75, about
    // 0.59.
    return std::pow (envelopeValue / thresholdGain, 1.0f / ratio - 1.0f);
}
