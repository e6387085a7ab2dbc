/*
 * Gives the exact designs of the ramp and, when a ramp starts or turns, the starting tangents that
 * next advances by the addition formula.
 */
#include "CutoffRamp.h"

Biquad::Coefficients CutoffRamp::designFor (float frequencyHz) const noexcept
{
    return lowPass ? Biquad::makeLowPass ((double) sampleRate, (double) frequencyHz, Biquad::butterworthInverseQ)
                   : Biquad::makeHighPass ((double) sampleRate, (double) frequencyHz, Biquad::butterworthInverseQ);
}

void CutoffRamp::anchor (const LinearSmoother& cutoff) noexcept
{
    // The cutoff moves by one fixed step per sample until it reaches its target.
    const auto from = (double) cutoff.getCurrentValue();
    // Steps a copy, so the caller's smoother does not move.
    auto probe = cutoff;
    const auto step = (double) probe.getNextValue() - from;
    const auto rate = (double) sampleRate;

    target = cutoff.getTargetValue();
    // If either end leaves the design range, next designs every sample exactly instead.
    exact = ! (Biquad::isWithinDesignRange (rate, from) && Biquad::isWithinDesignRange (rate, (double) target));

    if (! exact)
    {
        tangent = std::tan (Biquad::pi * from / rate);
        tangentOfStep = std::tan (Biquad::pi * step / rate);
    }
}
