/*
 * Builds low-pass, high-pass and high-shelf coefficient sets from a sample rate and a frequency,
 * falling back to a pass-through set (b0 = 1, all else zero) when the sample rate is not finite
 * and positive, and clamping the frequency into 1 Hz ... 0.499 x rate. The set methods hand each
 * design to setCoefficients, which copies it under the spin lock and marks the section updated;
 * getCoefficients and reset take the same lock, so a reader of getCoefficients never sees half a
 * design.
 */
#include "Biquad.h"

namespace
{

// Designs keep their cutoff inside the band the bilinear transform can represent, so that a
// low sample rate or a bad value never gives an unstable or undefined section.
constexpr double minimumFrequencyHz = 1.0;
constexpr double maximumFrequencyFraction = 0.499;
constexpr double minimumShelfGain = 1.0e-15;
constexpr int immediateLockAttempts = 20;

bool isUsableSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0;
}

double clampFrequency (double sampleRate, double frequency) noexcept
{
    const auto highest = maximumFrequencyFraction * sampleRate;

    // A frequency at or below 1 Hz, or one that is not a number, fails this test and becomes 1 Hz;
    // jmin keeps even that under the top when 0.499 x rate is itself below 1. Example: at 48000
    // Hz, 30000 Hz is clamped to 23952 Hz.
    if (! (frequency > minimumFrequencyHz))
        return juce::jmin (minimumFrequencyHz, highest);

    return juce::jmin (frequency, highest);
}

Biquad::Coefficients passThrough() noexcept
{
    Biquad::Coefficients c;
    c.b0 = 1.0f;
    return c;
}
} // namespace

Biquad::ScopedSpin::ScopedSpin (const juce::SpinLock& lockToTake) noexcept : spinLock (lockToTake)
{
    // Twenty quick tries cover a short hold by another writer without giving up the time slice;
    // only after them does each further try yield the thread.
    for (int attempt = 0; attempt < immediateLockAttempts; ++attempt)
        if (spinLock.tryEnter())
            return;

    while (! spinLock.tryEnter())
        juce::Thread::yield();
}

Biquad::Coefficients Biquad::makeLowPass (double sampleRate, double frequency, double inverseQ) noexcept
{
    if (! isUsableSampleRate (sampleRate))
        return passThrough();

    // Keeping the frequency below half the rate keeps pi x f / rate below pi / 2, so the tangent
    // stays finite and positive.
    return makeLowPassFromTangent (std::tan (pi * clampFrequency (sampleRate, frequency) / sampleRate), inverseQ);
}

Biquad::Coefficients Biquad::makeHighPass (double sampleRate, double frequency, double inverseQ) noexcept
{
    if (! isUsableSampleRate (sampleRate))
        return passThrough();

    return makeHighPassFromTangent (std::tan (pi * clampFrequency (sampleRate, frequency) / sampleRate), inverseQ);
}

bool Biquad::isWithinDesignRange (double sampleRate, double frequency) noexcept
{
    // Exactly 1 Hz counts as outside here although clampFrequency leaves it as it is; exactly
    // 0.499 x rate counts as inside.
    return isUsableSampleRate (sampleRate) && frequency > minimumFrequencyHz && frequency <= maximumFrequencyFraction * sampleRate;
}

Biquad::Coefficients Biquad::makeHighShelf (double sampleRate, double frequency, double q, float gainFactor) noexcept
{
    // A q at or below zero, or not a number, would make beta undefined, so the section passes
    // through.
    if (! isUsableSampleRate (sampleRate) || ! (q > 0.0))
        return passThrough();

    // jmax turns a zero, negative or not-a-number gain into 1e-15, so the square root is defined.
    // Example: a gain factor of 4 gives A = 2.
    const double A = std::sqrt (juce::jmax ((float) minimumShelfGain, gainFactor));
    const auto omega = 2.0 * pi * clampFrequency (sampleRate, frequency) / sampleRate;
    const auto cosOmega = std::cos (omega);
    const auto beta = std::sin (omega) * (double) std::sqrt ((float) A) / q;
    // Every term below is divided by a0, which is what leaves the stored set normalised to a0 = 1.
    const auto a0 = (A + 1.0) - (A - 1.0) * cosOmega + beta;

    Coefficients result;
    result.b0 = (float) (A * ((A + 1.0) + (A - 1.0) * cosOmega + beta) / a0);
    result.b1 = (float) (-2.0 * A * ((A - 1.0) + (A + 1.0) * cosOmega) / a0);
    result.b2 = (float) (A * ((A + 1.0) + (A - 1.0) * cosOmega - beta) / a0);
    result.a1 = (float) (2.0 * ((A - 1.0) - (A + 1.0) * cosOmega) / a0);
    result.a2 = (float) (((A + 1.0) - (A - 1.0) * cosOmega - beta) / a0);
    return result;
}

void Biquad::setLowPass (double sampleRate, double frequency, double inverseQ) noexcept
{
    setCoefficients (makeLowPass (sampleRate, frequency, inverseQ));
}

void Biquad::setHighPass (double sampleRate, double frequency, double inverseQ) noexcept
{
    setCoefficients (makeHighPass (sampleRate, frequency, inverseQ));
}

void Biquad::setHighShelf (double sampleRate, double frequency, double q, float gainFactor) noexcept
{
    setCoefficients (makeHighShelf (sampleRate, frequency, q, gainFactor));
}

void Biquad::setCoefficients (const Coefficients& newCoefficients) noexcept
{
    const ScopedSpin scope (lock);
    b0 = newCoefficients.b0;
    b1 = newCoefficients.b1;
    b2 = newCoefficients.b2;
    a1 = newCoefficients.a1;
    a2 = newCoefficients.a2;
    // Set under the same lock as the coefficients; only hasBeenUpdated reads it.
    updated = true;
}

Biquad::Coefficients Biquad::getCoefficients() const noexcept
{
    const ScopedSpin scope (lock);
    Coefficients result;
    result.b0 = b0;
    result.b1 = b1;
    result.b2 = b2;
    result.a1 = a1;
    result.a2 = a2;
    return result;
}

void Biquad::reset() noexcept
{
    const ScopedSpin scope (lock);
    // Only the state is cleared; the coefficients stay as they were.
    z1 = 0.0f;
    z2 = 0.0f;
}
