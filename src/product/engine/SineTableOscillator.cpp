#include "SineTableOscillator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_SINE_TABLE_SSE2 1
#else
    #define ORYN_SINE_TABLE_SSE2 0
#endif

namespace
{
constexpr float radiansPerTableStep = 0.00019174760f; // 2 pi / 32768
constexpr double tableLength = (double) SineTableOscillator::tableSize;

SineTableOscillator::Table makeTable() noexcept
{
    SineTableOscillator::Table result{};

    for (int i = 0; i < SineTableOscillator::tableSize; ++i)
        result[(size_t) i] = std::sin ((float) i * radiansPerTableStep);

    result[(size_t) SineTableOscillator::tableSize] = result[0];
    return result;
}

double reduceToOneCycle (double cycles) noexcept
{
    if (! std::isfinite (cycles))
        return 0.0;

    auto reduced = (float) cycles;

    // Whole cycles are dropped; negative phases are brought up the same way so that the
    // table index is never negative.
    if (reduced >= 1.0f || reduced < 0.0f)
        reduced = reduced - std::floor (reduced);

    if (reduced >= 1.0f)
        reduced = 0.0f;

    return (double) reduced;
}
} // namespace

const SineTableOscillator::Table& SineTableOscillator::getTable() noexcept
{
    static const Table sharedTable = makeTable();
    return sharedTable;
}

SineTableOscillator::SineTableOscillator (double initialPhaseCycles) noexcept
    : table (getTable().data()),
      initialPhase (reduceToOneCycle (initialPhaseCycles))
{
    reset();
}

void SineTableOscillator::reset() noexcept
{
    phase = initialPhase * tableLength;
}

void SineTableOscillator::setSampleRate (double newSampleRate) noexcept
{
    if (! std::isfinite (newSampleRate) || newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;

    if (sampleRate > 0.0)
        updateIncrement();
}

void SineTableOscillator::setFrequency (double newFrequency) noexcept
{
    if (! std::isfinite (newFrequency) || newFrequency == frequency)
        return;

    frequency = newFrequency;

    if (sampleRate > 0.0)
        updateIncrement();
}

void SineTableOscillator::updateIncrement() noexcept
{
    increment = frequency * tableLength / sampleRate;
}

void SineTableOscillator::fillBlock (float* destination, int numValues, int stride) noexcept
{
    // getNextValue with the phase and increment held in registers.
    auto p = phase;
    const auto step = increment;

    for (int i = 0; i < numValues; ++i)
        destination[(size_t) i * (size_t) stride] = valueThenStep (p, step);

    phase = p;
}

void SineTableOscillator::fillFourInterleaved (std::array<SineTableOscillator, 4>& oscillators, float* destination, int numValues) noexcept
{
#if ORYN_SINE_TABLE_SSE2
    // Two oscillators per register of doubles; each lane does getNextValue's operations. Every
    // oscillator reads the shared table.
    const float* const values = getTable().data();
    auto phases01 = _mm_setr_pd (oscillators[0].phase, oscillators[1].phase);
    auto phases23 = _mm_setr_pd (oscillators[2].phase, oscillators[3].phase);
    const auto increments01 = _mm_setr_pd (oscillators[0].increment, oscillators[1].increment);
    const auto increments23 = _mm_setr_pd (oscillators[2].increment, oscillators[3].increment);
    // A phase has left [0, table length) when the upper half of its bits, read unsigned, is at
    // least that of the length: positive doubles order like their bits, the length's lower half
    // is zero, and negative phases carry the sign bit. (NaN and -0 pass too; the exact tests
    // below leave them alone as getNextValue does.) The sign flip lets a signed comparison
    // order them unsigned.
    std::uint64_t lengthBits = 0;
    std::memcpy (&lengthBits, &tableLength, sizeof (lengthBits));
    static_assert ((tableSize & (tableSize - 1)) == 0, "a power of two has no lower-half bits");
    const auto signFlip = _mm_set1_epi32 (std::numeric_limits<int>::min());
    const auto lastInsideUpperHalf = _mm_xor_si128 (_mm_set1_epi32 ((int) (std::uint32_t) (lengthBits >> 32) - 1), signFlip);

    for (int i = 0; i < numValues; ++i)
    {
        const auto indices01 = _mm_cvttpd_epi32 (phases01);
        const auto indices23 = _mm_cvttpd_epi32 (phases23);
        const auto fractions01 = _mm_cvtpd_ps (_mm_sub_pd (phases01, _mm_cvtepi32_pd (indices01)));
        const auto fractions23 = _mm_cvtpd_ps (_mm_sub_pd (phases23, _mm_cvtepi32_pd (indices23)));
        const auto fractions = _mm_movelh_ps (fractions01, fractions23);

        // Taking the indices out through memory costs fewer steps than lane shuffles (which the
        // compiler picks unless the reads are volatile); never negative, so no sign extension.
        alignas (16) unsigned int indices[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (indices), _mm_unpacklo_epi64 (indices01, indices23));
        const volatile unsigned int* const storedIndices = indices;

        // Each load brings an entry and the next one; the guard entry makes the last one safe.
        const auto loadPair = [values, storedIndices] (int lane)
        { return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (values + storedIndices[lane])); };
        const auto pairs01 = _mm_castsi128_ps (_mm_unpacklo_epi64 (loadPair (0), loadPair (1)));
        const auto pairs23 = _mm_castsi128_ps (_mm_unpacklo_epi64 (loadPair (2), loadPair (3)));
        const auto here = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0));
        const auto next = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1));
        _mm_storeu_ps (destination + 4 * i, _mm_add_ps (here, _mm_mul_ps (_mm_sub_ps (next, here), fractions)));

        phases01 = _mm_add_pd (phases01, increments01);
        phases23 = _mm_add_pd (phases23, increments23);

        const auto upperHalves = _mm_castps_si128 (_mm_shuffle_ps (_mm_castpd_ps (phases01), _mm_castpd_ps (phases23), _MM_SHUFFLE (3, 1, 3, 1)));

        if (_mm_movemask_epi8 (_mm_cmpgt_epi32 (_mm_xor_si128 (upperHalves, signFlip), lastInsideUpperHalf)) != 0)
        {
            alignas (16) double wrapped[4];
            _mm_store_pd (wrapped, phases01);
            _mm_store_pd (wrapped + 2, phases23);

            for (auto& p : wrapped)
            {
                if (p >= tableLength)
                    p = wrapUpwardsOverflow (p);
                else if (p < 0.0)
                    p = wrapNegative (p);
            }

            phases01 = _mm_load_pd (wrapped);
            phases23 = _mm_load_pd (wrapped + 2);
        }
    }

    alignas (16) double finalPhases[4];
    _mm_store_pd (finalPhases, phases01);
    _mm_store_pd (finalPhases + 2, phases23);

    for (size_t k = 0; k < oscillators.size(); ++k)
        oscillators[k].phase = finalPhases[k];
#else
    for (size_t k = 0; k < oscillators.size(); ++k)
        oscillators[k].fillBlock (destination + k, numValues, (int) oscillators.size());
#endif
}

double SineTableOscillator::wrapUpwardsOverflow (double p) noexcept
{
    p -= tableLength;
    return p >= tableLength ? std::fmod (p, tableLength) : p;
}

double SineTableOscillator::wrapNegative (double p) noexcept
{
    p += tableLength;

    if (p < 0.0)
        p = tableLength + std::fmod (p, tableLength);

    // A tiny negative phase may round up to a whole table length.
    return p >= tableLength ? 0.0 : p;
}
