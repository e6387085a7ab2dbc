#pragma once

#include "Biquad.h"

#include <array>

/** What a reverb tank's moving settings do over one stretch of samples, sample by sample,
    worked out before the stretch runs: the smoothers step exactly as they would one sample at
    a time, so the stretch can run section by section (or with the loop closed, sample by
    sample but without re-deriving anything) and still give the per-sample result bit for bit.
*/
struct TankRampPlan
{
    static constexpr int maximumLength = 64;
    static constexpr int numSections = 14;

    int length = 0;

    // Per sample: the delay scale (sample-rate scale x size factor), the loop gain and the
    // cross-feed of the width.
    std::array<float, maximumLength> lengthScales{}, loopGains{}, crossFeeds{};

    // Per sample, while the cutoff ramps: the designs of the loop filters.
    bool lowPassMoves = false, highPassMoves = false;
    std::array<Biquad::Coefficients, maximumLength> lowPassDesigns{}, highPassDesigns{};

    // Per section (side x stages + stage) and sample: where the section reads.
    std::array<std::array<int, maximumLength>, numSections> offsets{};
    std::array<std::array<float, maximumLength>, numSections> fractions{};
};
