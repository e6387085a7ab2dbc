#pragma once

#include <juce_dsp/juce_dsp.h>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

/** The loop saturator's tanh: the framework's rational approximation.

    The approximation is only close to tanh within ±5; beyond that it rises again
    without bound, so the argument is held there and the saturator stays bounded.
*/
struct FastTanh
{
    static constexpr float validRange = 5.0f;

    static float process (float x) noexcept
    {
        return juce::dsp::FastMathApproximations::tanh (juce::jlimit (-validRange, validRange, x));
    }

#if defined(__SSE2__) || defined(_M_X64)
    /** The same in every lane: the same clamp (a NaN passes through it as in the scalar
        version) and the same operations in the same order, so each lane is bit-identical
        to the scalar result. */
    static __m128 process (__m128 x) noexcept
    {
        // maxps/minps return their second operand when the comparison fails, as jlimit does.
        x = _mm_min_ps (_mm_set1_ps (validRange), _mm_max_ps (_mm_set1_ps (-validRange), x));

        const auto x2 = _mm_mul_ps (x, x);
        const auto numerator = _mm_mul_ps (x, _mm_add_ps (_mm_set1_ps (135135.0f), _mm_mul_ps (x2, _mm_add_ps (_mm_set1_ps (17325.0f), _mm_mul_ps (x2, _mm_add_ps (_mm_set1_ps (378.0f), x2))))));
        const auto denominator = _mm_add_ps (_mm_set1_ps (135135.0f), _mm_mul_ps (x2, _mm_add_ps (_mm_set1_ps (62370.0f), _mm_mul_ps (x2, _mm_add_ps (_mm_set1_ps (3150.0f), _mm_mul_ps (_mm_set1_ps (28.0f), x2))))));
        return _mm_div_ps (numerator, denominator);
    }
#endif
};
