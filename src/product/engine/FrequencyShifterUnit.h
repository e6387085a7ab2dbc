#pragma once

#include "Biquad.h"
#include "FirstOrderAllPassPath.h"
#include "SineTableOscillator.h"

/** A single-sideband frequency shifter for one channel.

    Two all-pass paths split the input into a pair of signals 90° apart; multiplied by a
    cosine and a sine at the shift frequency and summed, they give the input moved up (or,
    for a negative shift, down) by that many hertz, with the mirror image cancelled.
    Output filters take away what a recirculating shift pushes out of the audio band.
*/
class FrequencyShifterUnit
{
public:
    FrequencyShifterUnit() noexcept;

    /** Recomputes coefficients and filters when the rate changes; clears the states and
        restarts the oscillators in every case. */
    void prepare (double sampleRate) noexcept;

    /** Clears the states and restarts the oscillators. */
    void reset() noexcept;

    /** Sets the shift in hertz (negative shifts down); takes effect at once, with the
        oscillator phases running on. Non-finite values are ignored. */
    void setShiftFrequency (float hertz) noexcept;

    float getShiftFrequency() const noexcept { return shiftFrequency; }

    float processSample (float x) noexcept
    {
        const auto s = sine.getNextValue();
        const auto k = cosine.getNextValue();
        return processWithCarrier (x, s, k);
    }

    /** One sample of each side of a stereo pair: the same result as each unit's processSample,
        with the two sides' output filters side by side in SSE2 lanes.

        The units must be a pair that is always prepared, reset and given its shift together,
        so that their oscillators run in step and their filter designs agree: the pair then
        takes the carrier from the left unit's oscillators for both sides, and the right unit's
        oscillators rest.
    */
    static void processPair (FrequencyShifterUnit& left, FrequencyShifterUnit& right, float& leftSample, float& rightSample) noexcept
    {
#if ORYN_ALL_PASS_PATH_SSE2
        // Path outputs (h1, h2) per side, rounded to single precision as the scalar path does.
        const auto leftPaths = _mm_cvtpd_ps (left.paths.process (_mm_set1_pd ((double) leftSample)));
        const auto rightPaths = _mm_cvtpd_ps (right.paths.process (_mm_set1_pd ((double) rightSample)));
        const auto s = left.sine.getNextValue();
        const auto k = left.cosine.getNextValue();
        const auto carrier = _mm_unpacklo_ps (_mm_set_ss (k), _mm_set_ss (s));

        // (k h1, s h2) for the left side, then for the right; each side's sum k h1 + s h2 lands
        // in lanes 0 (left) and 1 (right).
        const auto products = _mm_mul_ps (_mm_movelh_ps (leftPaths, rightPaths), _mm_movelh_ps (carrier, carrier));
        const auto y = _mm_add_ps (_mm_shuffle_ps (products, products, _MM_SHUFFLE (2, 0, 2, 0)),
                                   _mm_shuffle_ps (products, products, _MM_SHUFFLE (3, 1, 3, 1)));

        const auto highPassed = runFilterPair (left.outputHighPass, right.outputHighPass, left.highPassLanes, y);
        const auto out = runFilterPair (left.outputLowPass, right.outputLowPass, left.lowPassLanes, highPassed);
        _mm_store_ss (&leftSample, out);
        _mm_store_ss (&rightSample, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
#else
        const auto s = left.sine.getNextValue();
        const auto k = left.cosine.getNextValue();
        leftSample = left.processWithCarrier (leftSample, s, k);
        rightSample = right.processWithCarrier (rightSample, s, k);
#endif
    }

    static constexpr float outputHighPassHz = 40.0f;
    static constexpr float outputLowPassBelowNyquistHz = 100.0f;

private:
    void designFilters() noexcept;

    float processWithCarrier (float x, float s, float k) noexcept
    {
        const auto h = paths.process ((double) x);
        const auto y = k * (float) h.first + s * (float) h.second;
        return outputLowPass.processSample (outputHighPass.processSample (y));
    }

#if ORYN_ALL_PASS_PATH_SSE2
    /** One output filter design in every lane. */
    struct FilterLanes
    {
        __m128 b0, b1, b2, a1, a2;
    };

    static FilterLanes toLanes (const Biquad::Coefficients& design) noexcept
    {
        return { _mm_set1_ps (design.b0), _mm_set1_ps (design.b1), _mm_set1_ps (design.b2), _mm_set1_ps (design.a1), _mm_set1_ps (design.a2) };
    }

    /** Biquad::processSample on lane 0 with the left filter's state and on lane 1 with the
        right filter's, operation for operation; the states go back to the filters. */
    static __m128 runFilterPair (Biquad& leftFilter, Biquad& rightFilter, const FilterLanes& c, __m128 x) noexcept
    {
        static_assert (sizeof (Biquad::State) == 2 * sizeof (float), "a state is z1 then z2");
        alignas (8) auto leftState = leftFilter.getState();
        alignas (8) auto rightState = rightFilter.getState();

        // (z1 left, z2 left, z1 right, z2 right), then each state value for both sides.
        const auto states = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (&leftState)),
                                          reinterpret_cast<const __m64*> (&rightState));
        const auto z1 = _mm_shuffle_ps (states, states, _MM_SHUFFLE (2, 0, 2, 0));
        const auto z2 = _mm_shuffle_ps (states, states, _MM_SHUFFLE (3, 1, 3, 1));

        // |y| <= threshold is the scalar -threshold <= y <= threshold, NaN included.
        const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        auto y = _mm_add_ps (_mm_mul_ps (c.b0, x), z1);
        const auto tiny = _mm_cmple_ps (_mm_and_ps (y, magnitudeMask), _mm_set1_ps (Biquad::flushThreshold));
        y = _mm_andnot_ps (tiny, y);

        const auto newZ1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (c.b1, x), _mm_mul_ps (c.a1, y)), z2);
        const auto newZ2 = _mm_sub_ps (_mm_mul_ps (c.b2, x), _mm_mul_ps (c.a2, y));
        const auto newStates = _mm_unpacklo_ps (newZ1, newZ2);
        _mm_storel_pi (reinterpret_cast<__m64*> (&leftState), newStates);
        _mm_storeh_pi (reinterpret_cast<__m64*> (&rightState), newStates);
        leftFilter.setState (leftState);
        rightFilter.setState (rightState);
        return y;
    }

    // The output filters' designs as lanes, for processPair.
    FilterLanes highPassLanes = toLanes ({});
    FilterLanes lowPassLanes = toLanes ({});
#endif

    float sampleRate = 0.0f;
    float designSampleRate = 0.0f;
    float shiftFrequency = 0.0f;
    FirstOrderAllPassPath paths;
    SineTableOscillator sine;
    SineTableOscillator cosine;
    Biquad outputHighPass, outputLowPass;
};
