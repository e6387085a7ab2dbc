#pragma once

#include <array>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_ALL_PASS_PATH_SSE2 1
#else
    #define ORYN_ALL_PASS_PATH_SSE2 0
#endif

/** The phase-splitting all-pass network of one frequency shifter: two chains (path 1 and
    path 2) of six first-order all-pass sections in series, in double precision, fed by the
    same input. With staggered poles the chains form a wide-band 90° phase splitter: over the
    audio band both have unit gain and their phase difference stays close to a quarter turn.

    The chains are independent, so section i of both is kept side by side in memory and SSE2
    runs them as the two lanes of one register, each lane doing exactly the scalar arithmetic.
*/
class FirstOrderAllPassPath
{
public:
    static constexpr int numSections = 6;
    static constexpr int numChains = 2;
    using Poles = std::array<double, numSections>;

    /** Derives the section coefficients of both chains from dimensionless pole values for a
        sample rate. */
    void design (const Poles& firstPoles, const Poles& secondPoles, double sampleRate) noexcept
    {
        // The poles are scaled so that pole value 1 sits at 7.5 Hz.
        const auto g = poleScale / sampleRate;

        for (size_t i = 0; i < (size_t) numSections; ++i)
        {
            coefficients[i * numChains] = coefficientFor (firstPoles[i], g);
            coefficients[i * numChains + 1] = coefficientFor (secondPoles[i], g);
        }
    }

    void reset() noexcept { states.fill (0.0); }

    /** Both chains' outputs for one input sample. */
    struct Outputs
    {
        double first, second;
    };

#if ORYN_ALL_PASS_PATH_SSE2
    /** The input in both lanes; gives path 1's output in the low lane, path 2's in the high. */
    __m128d process (__m128d x) noexcept
    {
        for (size_t i = 0; i < (size_t) numSections; ++i)
        {
            const auto c = _mm_load_pd (coefficients.data() + i * numChains);
            const auto z = _mm_load_pd (states.data() + i * numChains);
            const auto v = _mm_sub_pd (x, _mm_mul_pd (c, z));
            x = _mm_add_pd (_mm_mul_pd (c, v), z);
            _mm_store_pd (states.data() + i * numChains, v);
        }

        return x;
    }

    Outputs process (double x) noexcept
    {
        const auto y = process (_mm_set1_pd (x));
        return { _mm_cvtsd_f64 (y), _mm_cvtsd_f64 (_mm_unpackhi_pd (y, y)) };
    }
#else
    Outputs process (double x) noexcept
    {
        return { processChain (0, x), processChain (1, x) };
    }
#endif

    /** Section coefficient of a chain (0 = path 1, 1 = path 2). */
    double getCoefficient (int chain, int section) const noexcept
    {
        return coefficients[(size_t) (section * numChains + chain)];
    }

    /** 15π, the analogue pole scale in radians per second per pole unit. */
    static constexpr double poleScale = 47.12388980384689;

private:
    static double coefficientFor (double pole, double g) noexcept
    {
        const auto pg = pole * g;
        return (pg - 1.0) / (pg + 1.0);
    }

#if ! ORYN_ALL_PASS_PATH_SSE2
    double processChain (size_t chain, double x) noexcept
    {
        for (size_t i = 0; i < (size_t) numSections; ++i)
        {
            auto& z = states[i * numChains + chain];
            const auto c = coefficients[i * numChains + chain];
            const auto v = x - c * z;
            x = c * v + z;
            z = v;
        }

        return x;
    }
#endif

    // Section i of path 1 at [2i], of path 2 at [2i + 1].
    alignas (16) std::array<double, (size_t) (numSections* numChains)> coefficients{};
    alignas (16) std::array<double, (size_t) (numSections* numChains)> states{};
};
