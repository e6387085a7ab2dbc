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

/** setDelayWithMemory's read place for the delay length x scale, in its steps. */
inline void placeFor (float length, float scale, float longest, int& offset, float& fraction) noexcept
{
    auto d = length * scale;
    d = d >= AllPassFilter::minimumDelay ? (d < longest ? d : longest) : AllPassFilter::minimumDelay;
    const auto whole = (int) d;
    const auto part = d - (float) whole;
    const auto fractional = part > 0.0f;
    offset = whole + (fractional ? 1 : 0);
    fraction = fractional ? 1.0f - part : 0.0f;
}

#if ORYN_ALL_PASS_SSE2
/** placeFor, four at a time. */
struct FourPlaces
{
    __m128i offsets;
    __m128 fractions;
};

inline FourPlaces fourPlacesFor (__m128 lengths, const float* scales, __m128 longests) noexcept
{
    // minps (longest, d) gives d when d is not a number, and maxps (that, 1) then gives 1:
    // placeFor's rule, including for values that are not numbers (the longest is at least 1).
    const auto d = _mm_max_ps (_mm_min_ps (longests, _mm_mul_ps (lengths, _mm_loadu_ps (scales))), _mm_set1_ps (AllPassFilter::minimumDelay));

    const auto whole = _mm_cvttps_epi32 (d);
    const auto part = _mm_sub_ps (d, _mm_cvtepi32_ps (whole));
    const auto fractional = _mm_cmpgt_ps (part, _mm_setzero_ps());
    // The mask is -1 where the delay has a fraction: one slot further back.
    return { _mm_sub_epi32 (whole, _mm_castps_si128 (fractional)), _mm_and_ps (fractional, _mm_sub_ps (_mm_set1_ps (1.0f), part)) };
}
#endif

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

void AllPassFilter::derivePlaces (float length, const float* scales, int numSamples, int* offsets, float* fractions) const noexcept
{
    const auto longest = (float) memory.getCapacity();
    int i = 0;

#if ORYN_ALL_PASS_SSE2
    const auto lengths = _mm_set1_ps (length);
    const auto longests = _mm_set1_ps (longest);

    for (; i + vectorWidth <= numSamples; i += vectorWidth)
    {
        const auto places = fourPlacesFor (lengths, scales + i, longests);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (offsets + i), places.offsets);
        _mm_storeu_ps (fractions + i, places.fractions);
    }
#endif

    for (; i < numSamples; ++i)
        placeFor (length, scales[i], longest, offsets[i], fractions[i]);
}

void AllPassFilter::processBlockScaled (float* samples, int numSamples, float length, const float* scales, bool negateOutput) noexcept
{
    if (negateOutput)
        processBlockScaledWith<true> (samples, numSamples, length, scales);
    else
        processBlockScaledWith<false> (samples, numSamples, length, scales);
}

template <bool negate>
void AllPassFilter::processBlockScaledWith (float* samples, int numSamples, float length, const float* scales) noexcept
{
    const auto capacity = memory.getCapacity();
    const auto longest = (float) capacity;
    auto* const slots = memory.getSlots();
    const auto c = coefficient;
    auto position = writePosition;

    const auto oneSample = [&] (int i) noexcept
    {
        int offset;
        float fraction;
        placeFor (length, scales[i], longest, offset, fraction);
        auto readIndex = position - offset;

        if (readIndex < 0)
            readIndex += capacity;

        const auto a = slots[readIndex];
        const auto delayed = a + fraction * (slots[readIndex + 1] - a);
        const auto v = samples[i] - c * delayed;
        slots[position] = v;

        if (position == 0)
            memory.refreshGuard();

        const auto y = delayed + c * v;
        samples[i] = negate ? -y : y;
        ++position;
    };

#if ORYN_ALL_PASS_SSE2
    const auto lengths = _mm_set1_ps (length);
    const auto longests = _mm_set1_ps (longest);
    const auto coefficients = _mm_set1_ps (c);
    const auto sign = _mm_set1_ps (negate ? -0.0f : 0.0f);
    const auto capacities = _mm_set1_epi32 (capacity);
    const auto lanes = _mm_set_epi32 (3, 2, 1, 0);
    const auto tooClose = _mm_set1_epi32 (smallestVectorOffset - 1);
#endif

    for (int i = 0; i < numSamples;)
    {
        // A stretch in which the write position does not wrap; slot 0 goes first, alone,
        // for the guard.
        const auto end = i + juce::jmin (numSamples - i, capacity - position);

        if (position == 0)
            oneSample (i++);

#if ORYN_ALL_PASS_SSE2
        // Four samples together when every read lies at least a group behind the writes (see
        // processRun); the reads are gathered, as each sample has a place of its own.
        for (; i + vectorWidth <= end; i += vectorWidth)
        {
            const auto places = fourPlacesFor (lengths, scales + i, longests);

            if (_mm_movemask_epi8 (_mm_cmpgt_epi32 (places.offsets, tooClose)) != 0xffff)
            {
                for (int j = 0; j < vectorWidth; ++j)
                    oneSample (i + j);

                continue;
            }

            // A slowly moving delay mostly keeps its offset over a group: the reads are then
            // four neighbouring slots, unless they wrap. Otherwise they are gathered.
            const auto firstOffset = _mm_cvtsi128_si32 (places.offsets);
            auto firstRead = position - firstOffset;

            if (firstRead < 0)
                firstRead += capacity;

            __m128 a, b;

            if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (places.offsets, _mm_set1_epi32 (firstOffset))) == 0xffff && firstRead + vectorWidth <= capacity)
            {
                a = _mm_loadu_ps (slots + firstRead);
                b = _mm_loadu_ps (slots + firstRead + 1);
            }
            else
            {
                auto readIndices = _mm_sub_epi32 (_mm_add_epi32 (_mm_set1_epi32 (position), lanes), places.offsets);
                readIndices = _mm_add_epi32 (readIndices, _mm_and_si128 (_mm_cmplt_epi32 (readIndices, _mm_setzero_si128()), capacities));
                alignas (16) int at[vectorWidth];
                _mm_store_si128 (reinterpret_cast<__m128i*> (at), readIndices);

                a = _mm_setr_ps (slots[at[0]], slots[at[1]], slots[at[2]], slots[at[3]]);
                b = _mm_setr_ps (slots[at[0] + 1], slots[at[1] + 1], slots[at[2] + 1], slots[at[3] + 1]);
            }

            const auto delayed = _mm_add_ps (a, _mm_mul_ps (places.fractions, _mm_sub_ps (b, a)));
            const auto v = _mm_sub_ps (_mm_loadu_ps (samples + i), _mm_mul_ps (coefficients, delayed));
            _mm_storeu_ps (slots + position, v);
            _mm_storeu_ps (samples + i, _mm_xor_ps (_mm_add_ps (delayed, _mm_mul_ps (coefficients, v)), sign));
            position += vectorWidth;
        }
#endif

        while (i < end)
            oneSample (i++);

        if (position >= capacity)
            position = 0;
    }

    writePosition = position;
}
