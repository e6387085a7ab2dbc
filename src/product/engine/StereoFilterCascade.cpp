#include "StereoFilterCascade.h"

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_FILTER_CASCADE_SSE2 1
#else
    #define ORYN_FILTER_CASCADE_SSE2 0
#endif

#if ORYN_FILTER_CASCADE_SSE2
namespace
{
constexpr int numLanes = 4;

// Lanes: high-pass left, high-pass right, low-pass left, low-pass right.
struct Lanes
{
    __m128 b0, b1, b2, a1, a2, z1, z2;

    explicit Lanes (Biquad* const (&sections)[numLanes]) noexcept
    {
        alignas (16) float c[5][numLanes];
        alignas (16) float s[2][numLanes];

        for (int lane = 0; lane < numLanes; ++lane)
        {
            const auto design = sections[lane]->getCoefficientsWhileProcessing();
            const auto state = sections[lane]->getState();
            c[0][lane] = design.b0;
            c[1][lane] = design.b1;
            c[2][lane] = design.b2;
            c[3][lane] = design.a1;
            c[4][lane] = design.a2;
            s[0][lane] = state.z1;
            s[1][lane] = state.z2;
        }

        b0 = _mm_load_ps (c[0]);
        b1 = _mm_load_ps (c[1]);
        b2 = _mm_load_ps (c[2]);
        a1 = _mm_load_ps (c[3]);
        a2 = _mm_load_ps (c[4]);
        z1 = _mm_load_ps (s[0]);
        z2 = _mm_load_ps (s[1]);
    }

    void store (Biquad* const (&sections)[numLanes]) const noexcept
    {
        alignas (16) float s[2][numLanes];
        _mm_store_ps (s[0], z1);
        _mm_store_ps (s[1], z2);

        for (int lane = 0; lane < numLanes; ++lane)
            sections[lane]->setState ({ s[0][lane], s[1][lane] });
    }

    /** Biquad::processSample in every lane. */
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

    /** A step that leaves the state of the lanes outside active untouched. */
    __m128 stepOnly (__m128 x, __m128 active) noexcept
    {
        const auto oldZ1 = z1;
        const auto oldZ2 = z2;
        const auto y = step (x);
        z1 = _mm_or_ps (_mm_and_ps (active, z1), _mm_andnot_ps (active, oldZ1));
        z2 = _mm_or_ps (_mm_and_ps (active, z2), _mm_andnot_ps (active, oldZ2));
        return y;
    }
};

__m128 inputsAt (const float* left, const float* right, int i) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
}

void storeLowPassOutputs (__m128 y, float* left, float* right, int i) noexcept
{
    const auto lowPasses = _mm_movehl_ps (y, y);
    _mm_store_ss (left + i, lowPasses);
    _mm_store_ss (right + i, _mm_shuffle_ps (lowPasses, lowPasses, _MM_SHUFFLE (1, 1, 1, 1)));
}
} // namespace
#endif

void StereoFilterCascade::process (Biquad& highPassLeft,
                                   Biquad& highPassRight,
                                   Biquad& lowPassLeft,
                                   Biquad& lowPassRight,
                                   float* left,
                                   float* right,
                                   int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

#if ORYN_FILTER_CASCADE_SSE2
    Biquad* const sections[numLanes] = { &highPassLeft, &highPassRight, &lowPassLeft, &lowPassRight };
    Lanes lanes (sections);

    const auto highPassLanes = _mm_castsi128_ps (_mm_set_epi32 (0, 0, -1, -1));
    const auto lowPassLanes = _mm_castsi128_ps (_mm_set_epi32 (-1, -1, 0, 0));

    // The first step feeds the high-passes only; each later one feeds the high-passes the next
    // sample and the low-passes what the high-passes gave one step before.
    auto y = lanes.stepOnly (inputsAt (left, right, 0), highPassLanes);

    for (int i = 1; i < numSamples; ++i)
    {
        y = lanes.step (_mm_movelh_ps (inputsAt (left, right, i), y));
        storeLowPassOutputs (y, left, right, i - 1);
    }

    y = lanes.stepOnly (_mm_movelh_ps (_mm_setzero_ps(), y), lowPassLanes);
    storeLowPassOutputs (y, left, right, numSamples - 1);

    lanes.store (sections);
#else
    highPassLeft.processBlock (left, numSamples);
    lowPassLeft.processBlock (left, numSamples);
    highPassRight.processBlock (right, numSamples);
    lowPassRight.processBlock (right, numSamples);
#endif
}
