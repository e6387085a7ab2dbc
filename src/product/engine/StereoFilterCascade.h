#pragma once

#include "Biquad.h"

/** Two sides, each through a high-pass and then a low-pass section, run over a block with the
    four sections side by side: each side's low-pass works one sample behind its high-pass, so
    that one four-lane step advances all four. Every lane does the same arithmetic as
    Biquad::processSample, so the result is bit-identical to running the sections one by one.
*/
class StereoFilterCascade
{
public:
    StereoFilterCascade() = delete;

    /** Filters left and right in place: each through its high-pass, then its low-pass. */
    static void process (Biquad& highPassLeft,
                         Biquad& highPassRight,
                         Biquad& lowPassLeft,
                         Biquad& lowPassRight,
                         float* left,
                         float* right,
                         int numSamples) noexcept;
};
