#pragma once

#include "Biquad.h"
#include "LinearSmoother.h"

/** The designs of a loop filter that follows its cutoff's ramp with a new design at every
    sample, but with no tangent per sample: the cutoff moves by a fixed step, so tan (a + step)
    follows from tan a by the addition formula (one division). Each ramp starts from an exact
    tangent and ends on the target's exact design.
*/
class CutoffRamp
{
public:
    explicit CutoffRamp (bool isLowPass) noexcept : lowPass (isLowPass) {}

    /** Takes the sample rate the designs are for and forgets any running ramp. */
    void prepare (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        reset();
    }

    /** Forgets a running ramp: the next one starts from an exact tangent. */
    void reset() noexcept
    {
        tangent = tangentOfStep = 0.0;
        target = 0.0f;
        active = exact = false;
    }

    /** The exact design for a cutoff in Hz. */
    Biquad::Coefficients designFor (float frequencyHz) const noexcept;

    /** Steps the ramping cutoff by one sample and gives the design at its new value. */
    Biquad::Coefficients next (LinearSmoother& cutoff) noexcept
    {
        // A ramp starts, or a new target turns it: start from an exact tangent.
        if (! active || cutoff.getTargetValue() != target)
        {
            anchor (cutoff);
            active = true;
        }

        const auto frequency = cutoff.getNextValue();

        // The last sample of a ramp lands exactly on the target's own design.
        if (exact || ! cutoff.isSmoothing())
        {
            active = cutoff.isSmoothing();
            return designFor (frequency);
        }

        tangent = (tangent + tangentOfStep) / (1.0 - tangent * tangentOfStep);
        return lowPass ? Biquad::makeLowPassFromTangent (tangent, Biquad::butterworthInverseQ)
                       : Biquad::makeHighPassFromTangent (tangent, Biquad::butterworthInverseQ);
    }

private:
    void anchor (const LinearSmoother& cutoff) noexcept;

    bool lowPass;
    float sampleRate = 0.0f;
    double tangent = 0.0, tangentOfStep = 0.0;
    float target = 0.0f; // the cutoff target the tangents were taken for
    bool active = false;
    bool exact = false; // the cutoff leaves the design range: a full design per sample
};
