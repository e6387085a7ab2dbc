/*
 * Builds each channel as a high-pass section feeding a low-pass section and compares a
 * StereoFilterCascade over those same four Biquads with running them directly. Filters holds the
 * sections and the direct chain. In the first test a fresh cascade is built for every block over
 * one Filters, so the output and the z1 and z2 values read from the sections show whether state
 * carries from one cascade to the next. The second test checks that a zero-length block leaves a
 * section's state as it was.
 */
#include "StereoFilterCascade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

// The cascade must give the bits of the four sections run one by one, in blocks and in
// single samples, and leave each section in the state one-by-one running leaves.
namespace
{
constexpr double sampleRate = 48000.0;

struct Filters
{
    // Per channel, the high-pass runs first and its output feeds the low-pass, as oneByOne does.
    Biquad highLeft, highRight, lowLeft, lowRight;

    // Each section gets its own cutoff, so a swapped channel or a swapped section changes the
    // bits.
    Filters()
    {
        highLeft.prepare (Biquad::makeHighPass (sampleRate, 120.0, Biquad::butterworthInverseQ));
        highRight.prepare (Biquad::makeHighPass (sampleRate, 300.0, Biquad::butterworthInverseQ));
        lowLeft.prepare (Biquad::makeLowPass (sampleRate, 5000.0, Biquad::butterworthInverseQ));
        lowRight.prepare (Biquad::makeLowPass (sampleRate, 9000.0, Biquad::butterworthInverseQ));
    }

    // Filters samples [from, to) in place, one sample through both sections of each channel before
    // the next.
    void oneByOne (std::vector<float>& left, std::vector<float>& right, size_t from, size_t to)
    {
        for (auto i = from; i < to; ++i)
        {
            left[i] = lowLeft.processSample (highLeft.processSample (left[i]));
            right[i] = lowRight.processSample (highRight.processSample (right[i]));
        }
    }
};

/** Noise, then a stretch of tiny values where the sections flush their outputs to zero. */
void makeInput (std::vector<float>& left, std::vector<float>& right, size_t length)
{
    // Fixed seed, so every run filters the same noise.
    std::mt19937 generator (99);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    left.resize (length);
    right.resize (length);

    for (size_t i = 0; i < length; ++i)
    {
        // The second half is scaled down to about 1e-9 of full level.
        const auto scale = i < length / 2 ? 1.0f : 1.0e-9f;
        left[i] = scale * uniform (generator);
        right[i] = scale * uniform (generator);
    }
}

// Compares bit patterns, not values, and sizes first so memcmp never reads past the shorter
// vector.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

TEST (StereoFilterCascade, BlocksAndSamplesMatchTheSectionsRunOneByOne)
{
    constexpr size_t length = 4000;
    // Lengths cycle 1, 2, 3, 5, 64, 257. Since 4000 is not a multiple of their sum, the last block
    // is cut short by the min below.
    const size_t blockLengths[] = { 1, 2, 3, 5, 64, 257 };

    std::vector<float> inLeft, inRight;
    makeInput (inLeft, inRight, length);

    Filters reference;
    auto wantLeft = inLeft;
    auto wantRight = inRight;
    reference.oneByOne (wantLeft, wantRight, 0, length);

    for (const auto use : { StereoFilterCascade::Use::blocks, StereoFilterCascade::Use::samples })
    {
        Filters filters;
        auto left = inLeft;
        auto right = inRight;
        size_t next = 0;

        // A new cascade for every block, so that the state handed back is used again.
        for (size_t start = 0; start < length; ++next)
        {
            const auto n = std::min (blockLengths[next % std::size (blockLengths)], length - start);
            // Each cascade is built over the same four sections of filters, so the results depend
            // on state reaching those sections between cascades.
            StereoFilterCascade cascade (use, filters.highLeft, filters.highRight, filters.lowLeft, filters.lowRight);

            if (use == StereoFilterCascade::Use::blocks)
                cascade.processBlock (left.data() + start, right.data() + start, (int) n);
            else
                for (auto i = start; i < start + n; ++i)
                    cascade.processSample (left[i], right[i]);

            start += n;
        }

        EXPECT_TRUE (sameBits (left, wantLeft)) << (use == StereoFilterCascade::Use::blocks ? "blocks" : "samples");
        EXPECT_TRUE (sameBits (right, wantRight)) << (use == StereoFilterCascade::Use::blocks ? "blocks" : "samples");

        // State is compared exactly, so the sections must end where the direct chain ends, not
        // merely close to it.
        const Biquad* got[] = { &filters.highLeft, &filters.highRight, &filters.lowLeft, &filters.lowRight };
        const Biquad* want[] = { &reference.highLeft, &reference.highRight, &reference.lowLeft, &reference.lowRight };

        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (got[k]->getState().z1, want[k]->getState().z1) << k;
            EXPECT_EQ (got[k]->getState().z2, want[k]->getState().z2) << k;
        }
    }
}

TEST (StereoFilterCascade, AnEmptyBlockChangesNothing)
{
    Filters filters;
    std::vector<float> left (8, 0.5f), right (8, -0.5f);
    // Eight samples of input first, so the state being compared is not just the initial state.
    filters.oneByOne (left, right, 0, 8);
    const auto before = filters.lowLeft.getState();

    {
        // The braces end the cascade's lifetime before the state is read, so the check covers
        // everything the cascade does, including its destruction.
        StereoFilterCascade cascade (StereoFilterCascade::Use::blocks, filters.highLeft, filters.highRight, filters.lowLeft, filters.lowRight);
        cascade.processBlock (left.data(), right.data(), 0);
    }

    EXPECT_EQ (filters.lowLeft.getState().z1, before.z1);
    EXPECT_EQ (filters.lowLeft.getState().z2, before.z2);
}
} // namespace
