/*
 * Runs a left and a right channel each through a high-pass and then a low-pass biquad. With SSE2,
 * the four sections sit side by side in vector lanes; without it, each Biquad is called directly.
 * The constructor copies the sections' coefficients and state into lane registers through load.
 * processBlock and processSample advance those registers, and the destructor writes the final
 * state back into the sections. The register layout depends on Use: blocks keep one register with
 * the sections in Section order, and samples keep two registers that each hold one pair twice.
 */
#include "StereoFilterCascade.h"

namespace
{
// Indices into sections, and also each section's lane in the block layout; the destructor's
// write-back depends on lane k belonging to sections[k].
enum Section
{
    highPassLeft = 0,
    highPassRight = 1,
    lowPassLeft = 2,
    lowPassRight = 3
};

constexpr int numLanes = 4;

#if ORYN_FILTER_CASCADE_SSE2
// Gives lanes (left[i], right[i], 0, 0): each _mm_load_ss zeroes the upper lanes, and unpacklo
// interleaves the two low elements.
__m128 inputsAt (const float* left, const float* right, int i) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
}

// Stores lanes 2 and 3, the low-pass outputs: movehl brings them down to lanes 0 and 1, and the
// shuffle copies lane 1 into lane 0 for the right store.
void storeLowPassOutputs (__m128 y, float* left, float* right, int i) noexcept
{
    const auto lowPasses = _mm_movehl_ps (y, y);
    _mm_store_ss (left + i, lowPasses);
    _mm_store_ss (right + i, _mm_shuffle_ps (lowPasses, lowPasses, _MM_SHUFFLE (1, 1, 1, 1)));
}
#endif
} // namespace

// Only the layout for the chosen Use is loaded, so processBlock belongs to Use::blocks and
// processSample to Use::samples.
StereoFilterCascade::StereoFilterCascade (Use useToMake, Biquad& highPassL, Biquad& highPassR, Biquad& lowPassL, Biquad& lowPassR) noexcept
    : use (useToMake),
      sections{ &highPassL, &highPassR, &lowPassL, &lowPassR }
{
#if ORYN_FILTER_CASCADE_SSE2
    if (use == Use::blocks)
    {
        cascade = load (highPassLeft, highPassRight, lowPassLeft, lowPassRight);
    }
    else
    {
        // Each pair fills all four lanes, matching processSample's (left, right, left, right)
        // input, so lanes 2 and 3 compute the same as lanes 0 and 1.
        highPasses = load (highPassLeft, highPassRight, highPassLeft, highPassRight);
        lowPasses = load (lowPassLeft, lowPassRight, lowPassLeft, lowPassRight);
    }
#endif
}

#if ORYN_FILTER_CASCADE_SSE2
StereoFilterCascade::Lanes StereoFilterCascade::load (int first, int second, int third, int fourth) const noexcept
{
    // Row r holds one coefficient or state value for all four lanes, so each row loads as one
    // vector; _mm_load_ps needs the 16-byte alignment.
    alignas (16) float c[7][numLanes];
    const int order[numLanes] = { first, second, third, fourth };

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto* section = sections[order[lane]];
        const auto design = section->getCoefficientsWhileProcessing();
        const auto state = section->getState();
        c[0][lane] = design.b0;
        c[1][lane] = design.b1;
        c[2][lane] = design.b2;
        c[3][lane] = design.a1;
        c[4][lane] = design.a2;
        c[5][lane] = state.z1;
        c[6][lane] = state.z2;
    }

    return { _mm_load_ps (c[0]), _mm_load_ps (c[1]), _mm_load_ps (c[2]), _mm_load_ps (c[3]), _mm_load_ps (c[4]), _mm_load_ps (c[5]), _mm_load_ps (c[6]) };
}

// Steps every lane, then blends the state by mask: lanes with an all-ones mask keep the new z1 and
// z2, and the others get their old state back. A dummy input therefore leaves inactive sections
// unchanged, and callers ignore those output lanes.
__m128 StereoFilterCascade::Lanes::stepOnly (__m128 x, __m128 active) noexcept
{
    const auto oldZ1 = z1;
    const auto oldZ2 = z2;
    const auto y = step (x);
    z1 = _mm_or_ps (_mm_and_ps (active, z1), _mm_andnot_ps (active, oldZ1));
    z2 = _mm_or_ps (_mm_and_ps (active, z2), _mm_andnot_ps (active, oldZ2));
    return y;
}
#endif

StereoFilterCascade::~StereoFilterCascade()
{
#if ORYN_FILTER_CASCADE_SSE2
    // Blocks keep the four sections in order; single samples keep each pair in its first two
    // lanes.
    const auto z1 = use == Use::blocks ? cascade.z1 : _mm_movelh_ps (highPasses.z1, lowPasses.z1);
    const auto z2 = use == Use::blocks ? cascade.z2 : _mm_movelh_ps (highPasses.z2, lowPasses.z2);
    alignas (16) float z[2][numLanes];
    _mm_store_ps (z[0], z1);
    _mm_store_ps (z[1], z2);

    // Lane k returns to sections[k] in both layouts.
    for (int lane = 0; lane < numLanes; ++lane)
        sections[lane]->setState ({ z[0][lane], z[1][lane] });
#endif
}

void StereoFilterCascade::processBlock (float* left, float* right, int numSamples) noexcept
{
    // Also guards the first step, which reads left[0] and right[0].
    if (numSamples <= 0)
        return;

#if ORYN_FILTER_CASCADE_SSE2
    // _mm_set_epi32 lists elements from high to low, so this mask covers lanes 0 and 1 (the
    // high-passes) and the next covers lanes 2 and 3.
    const auto highPassLanes = _mm_castsi128_ps (_mm_set_epi32 (0, 0, -1, -1));
    const auto lowPassLanes = _mm_castsi128_ps (_mm_set_epi32 (-1, -1, 0, 0));

    // The first step feeds the high-passes only; each later one feeds the high-passes the next
    // sample and the low-passes what the high-passes gave one step before.
    auto y = cascade.stepOnly (inputsAt (left, right, 0), highPassLanes);

    // Each store goes to sample i - 1, whose input was read one iteration before, so filtering in
    // place never overwrites an unread input.
    for (int i = 1; i < numSamples; ++i)
    {
        // Lanes 0 and 1 get sample i; lanes 2 and 3 get the previous step's high-pass outputs.
        y = cascade.step (_mm_movelh_ps (inputsAt (left, right, i), y));
        storeLowPassOutputs (y, left, right, i - 1);
    }

    // A final step feeds zero to the held high-passes and the last high-pass output to the
    // low-passes. With numSamples = 1 the loop is skipped, and this step alone produces sample 0.
    y = cascade.stepOnly (_mm_movelh_ps (_mm_setzero_ps(), y), lowPassLanes);
    storeLowPassOutputs (y, left, right, numSamples - 1);
#else
    // Each section runs over the whole block in turn, so each side's high-pass finishes before its
    // low-pass starts.
    sections[highPassLeft]->processBlock (left, numSamples);
    sections[lowPassLeft]->processBlock (left, numSamples);
    sections[highPassRight]->processBlock (right, numSamples);
    sections[lowPassRight]->processBlock (right, numSamples);
#endif
}
