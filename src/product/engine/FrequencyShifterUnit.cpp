/*
 * Sets up the shifter's all-pass paths, quadrature oscillators and output filters for a sample
 * rate, and keeps them consistent through resets and shift changes. prepare redesigns the paths,
 * and separately the oscillators and filters, only when the rate changes and is positive, then
 * always clears every state through reset. Both oscillators run at the same shift frequency, a
 * quarter cycle apart.
 */
#include "FrequencyShifterUnit.h"

#include <cmath>

namespace
{
// Pole values of the two phase-splitting paths; path 2 leads path 1 by 90° across the band.
constexpr FirstOrderAllPassPath::Poles path1Poles{ 0.3609, 2.7412, 11.1573, 44.7581, 179.6242, 798.4578 };
constexpr FirstOrderAllPassPath::Poles path2Poles{ 1.2524, 5.5671, 22.3423, 89.6271, 364.7914, 2770.1114 };

// Initial phases in cycles: the cosine starts a quarter cycle ahead of the sine.
constexpr double sinePhaseCycles = 0.0;
constexpr double cosinePhaseCycles = 0.25;

// At very low rates the low-pass corner would fall to or below 0 Hz; keep it in the band.
constexpr float minLowPassShareOfRate = 0.45f;
} // namespace

FrequencyShifterUnit::FrequencyShifterUnit() noexcept
    : sine (sinePhaseCycles), cosine (cosinePhaseCycles)
{
}

void FrequencyShifterUnit::prepare (double newSampleRate) noexcept
{
    const auto rate = (float) newSampleRate;
    paths.reset();

    // A non-positive rate keeps the previous designs.
    if (rate != designSampleRate && rate > 0.0f)
    {
        designSampleRate = rate;
        paths.design (path1Poles, path2Poles, (double) designSampleRate);
    }

    if (rate != sampleRate && rate > 0.0f)
    {
        sampleRate = rate;

        for (auto* oscillator : { &sine, &cosine })
        {
            oscillator->setSampleRate ((double) sampleRate);
            oscillator->reset();
            oscillator->setFrequency ((double) shiftFrequency);
        }

        designFilters();
    }

    reset();
}

void FrequencyShifterUnit::designFilters() noexcept
{
    const auto rate = (double) sampleRate;
    // At 48 kHz the corner is 23900 Hz; at 200 Hz, 100 - 100 = 0 Hz loses to the lower bound of 90
    // Hz.
    const auto lowPassHz = std::max (sampleRate * 0.5f - outputLowPassBelowNyquistHz, sampleRate * minLowPassShareOfRate);
    outputHighPass.setHighPass (rate, (double) outputHighPassHz, Biquad::butterworthInverseQ);
    outputLowPass.setLowPass (rate, (double) lowPassHz, Biquad::butterworthInverseQ);

#if ORYN_ALL_PASS_PATH_SSE2
    // Copies the designs into lanes, so processPair matches the scalar filters.
    highPassLanes = toLanes (outputHighPass.getCoefficients());
    lowPassLanes = toLanes (outputLowPass.getCoefficients());
#endif
}

void FrequencyShifterUnit::reset() noexcept
{
    paths.reset();
    outputHighPass.reset();
    outputLowPass.reset();
    sine.reset();
    cosine.reset();
}

void FrequencyShifterUnit::setShiftFrequency (float hertz) noexcept
{
    if (! std::isfinite (hertz) || hertz == shiftFrequency)
        return;

    shiftFrequency = hertz;
    sine.setFrequency ((double) hertz);
    cosine.setFrequency ((double) hertz);
}
