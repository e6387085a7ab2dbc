#include "AllPassFilter.h"

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_ALL_PASS_SSE2 1
#else
    #define ORYN_ALL_PASS_SSE2 0
#endif

namespace
{
constexpr int vectorWidth = 4;

// Four outputs in a row can be computed together when none of them reads a slot that one of
// the four writes: the read reaches up to readOffset - 1 slots behind the write, so that must
// be at least the width of the group.
constexpr int smallestVectorOffset = vectorWidth + 1;

/** One stretch in which neither the write nor the read position wraps. Writing slot 0 is left
    to the caller (for the guard). A negated output flips the sign bit only, which is exact. */
template <bool negate>
void processRun (float* x, float* write, const float* read, int length, float coefficient, float fraction, bool vectorise) noexcept
{
    int i = 0;

#if ORYN_ALL_PASS_SSE2
    if (vectorise)
    {
        const auto c = _mm_set1_ps (coefficient);
        const auto f = _mm_set1_ps (fraction);
        const auto sign = _mm_set1_ps (negate ? -0.0f : 0.0f);

        for (; i + vectorWidth <= length; i += vectorWidth)
        {
            const auto a = _mm_loadu_ps (read + i);
            const auto b = _mm_loadu_ps (read + i + 1);
            const auto delayed = _mm_add_ps (a, _mm_mul_ps (f, _mm_sub_ps (b, a)));
            const auto v = _mm_sub_ps (_mm_loadu_ps (x + i), _mm_mul_ps (c, delayed));
            _mm_storeu_ps (write + i, v);
            _mm_storeu_ps (x + i, _mm_xor_ps (_mm_add_ps (delayed, _mm_mul_ps (c, v)), sign));
        }
    }
#else
    juce::ignoreUnused (vectorise);
#endif

    for (; i < length; ++i)
    {
        const auto a = read[i];
        const auto delayed = a + fraction * (read[i + 1] - a);
        const auto v = x[i] - coefficient * delayed;
        write[i] = v;
        const auto y = delayed + coefficient * v;
        x[i] = negate ? -y : y;
    }
}
} // namespace

void AllPassFilter::prepare (int requiredCapacity)
{
    if (requiredCapacity > memory.getCapacity() && memory.reserve (requiredCapacity))
        memory.setCapacity (requiredCapacity);

    setDelay (delay);
    reset();
}

void AllPassFilter::reset() noexcept
{
    memory.clear();
    writePosition = 0;
}

void AllPassFilter::processBlock (float* samples, int numSamples, bool negateOutput) noexcept
{
    if (negateOutput)
        processBlockWith<true> (samples, numSamples);
    else
        processBlockWith<false> (samples, numSamples);
}

template <bool negate>
void AllPassFilter::processBlockWith (float* samples, int numSamples) noexcept
{
    const auto capacity = memory.getCapacity();

    if (capacity <= 0)
    {
        std::fill (samples, samples + juce::jmax (0, numSamples), 0.0f);
        return;
    }

    auto* const slots = memory.getSlots();
    const auto c = coefficient;
    const auto f = readFraction;
    const auto offset = readOffset;
    const auto vectorise = offset >= smallestVectorOffset;
    auto position = writePosition;

    for (int done = 0; done < numSamples;)
    {
        auto readIndex = position - offset;

        if (readIndex < 0)
            readIndex += capacity;

        const auto length = juce::jmin (numSamples - done, capacity - position, capacity - readIndex);
        auto* x = samples + done;
        int first = 0;

        // Slot 0 refreshes the guard before anything later can read it.
        if (position == 0)
        {
            processRun<negate> (x, slots, slots + readIndex, 1, c, f, false);
            memory.refreshGuard();
            first = 1;
        }

        processRun<negate> (x + first, slots + position + first, slots + readIndex + first, length - first, c, f, vectorise);

        done += length;
        position += length;

        if (position >= capacity)
            position = 0;
    }

    writePosition = position;
}
