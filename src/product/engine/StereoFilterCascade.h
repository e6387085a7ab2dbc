#pragma once

#include "Biquad.h"

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_FILTER_CASCADE_SSE2 1
#else
    #define ORYN_FILTER_CASCADE_SSE2 0
#endif

/** Two sides, each through a high-pass and then a low-pass section, with the sections side by
    side in registers: it takes their coefficients and state when made and gives the state back
    when destroyed. Every lane does the same arithmetic as Biquad::processSample, so the result
    is bit-identical to running the sections one by one. Nothing may touch the four sections
    while it lives.
*/
class StereoFilterCascade
{
public:
    /** Whether the cascade will run blocks or single samples (its registers differ). */
    enum class Use
    {
        blocks,
        samples
    };

    StereoFilterCascade (Use use, Biquad& highPassLeft, Biquad& highPassRight, Biquad& lowPassLeft, Biquad& lowPassRight) noexcept;
    ~StereoFilterCascade();

    /** Filters a block in place (Use::blocks). Each side's low-pass works one sample behind
        its high-pass, so that one four-lane step advances all four sections. */
    void processBlock (float* left, float* right, int numSamples) noexcept;

    /** One sample of each side (Use::samples): the high-passes side by side, then the
        low-passes. */
    void processSample (float& left, float& right) noexcept
    {
#if ORYN_FILTER_CASCADE_SSE2
        const auto x = _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right));
        const auto y = lowPasses.step (highPasses.step (_mm_movelh_ps (x, x)));
        _mm_store_ss (&left, y);
        _mm_store_ss (&right, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
#else
        left = sections[2]->processSample (sections[0]->processSample (left));
        right = sections[3]->processSample (sections[1]->processSample (right));
#endif
    }

    /** New designs for both high-passes or both low-passes (Use::samples), as a cutoff ramp
        gives them sample by sample; the state runs on. The sections themselves get them
        only from their owner. */
    void setHighPassDesign (const Biquad::Coefficients& design) noexcept
    {
#if ORYN_FILTER_CASCADE_SSE2
        highPasses.setDesign (design);
#else
        sections[0]->setCoefficientsWhileProcessing (design);
        sections[1]->setCoefficientsWhileProcessing (design);
#endif
    }

    void setLowPassDesign (const Biquad::Coefficients& design) noexcept
    {
#if ORYN_FILTER_CASCADE_SSE2
        lowPasses.setDesign (design);
#else
        sections[2]->setCoefficientsWhileProcessing (design);
        sections[3]->setCoefficientsWhileProcessing (design);
#endif
    }

private:
    Use use;
    Biquad* sections[4];

#if ORYN_FILTER_CASCADE_SSE2
    /** Four sections' worth of Biquad::processSample; with the mask, lanes outside it keep
        their state. */
    struct Lanes
    {
        __m128 b0, b1, b2, a1, a2, z1, z2;

        __m128 step (__m128 x) noexcept
        {
            const auto threshold = _mm_set1_ps (Biquad::flushThreshold);
            const auto negativeThreshold = _mm_set1_ps (-Biquad::flushThreshold);

            auto y = _mm_add_ps (_mm_mul_ps (b0, x), z1);
            const auto tiny = _mm_and_ps (_mm_cmpge_ps (y, negativeThreshold), _mm_cmple_ps (y, threshold));
            y = _mm_andnot_ps (tiny, y);

            z1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1, x), _mm_mul_ps (a1, y)), z2);
            z2 = _mm_sub_ps (_mm_mul_ps (b2, x), _mm_mul_ps (a2, y));
            return y;
        }

        __m128 stepOnly (__m128 x, __m128 active) noexcept;
        void setDesign (const Biquad::Coefficients& design) noexcept
        {
            b0 = _mm_set1_ps (design.b0);
            b1 = _mm_set1_ps (design.b1);
            b2 = _mm_set1_ps (design.b2);
            a1 = _mm_set1_ps (design.a1);
            a2 = _mm_set1_ps (design.a2);
        }
    };

    Lanes load (int first, int second, int third, int fourth) const noexcept;

    // Lanes high-pass left, high-pass right, low-pass left, low-pass right, for blocks; and
    // each pair twice over, for single samples.
    Lanes cascade;
    Lanes highPasses, lowPasses;
#endif

    JUCE_DECLARE_NON_COPYABLE (StereoFilterCascade)
};
