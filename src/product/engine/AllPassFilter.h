#pragma once

#include "InterpolatingRing.h"

#include <juce_core/juce_core.h>

/** One section of the reverb's all-pass chains: a circular memory read at a fractional delay
    (linear interpolation, one guard sample mirroring slot 0), with the transfer function
    (c + z^-D) / (1 + c z^-D) for an integer delay D.
*/
class AllPassFilter
{
public:
    static constexpr float minimumDelay = 1.0f;

    AllPassFilter() = default;
    virtual ~AllPassFilter() = default;

    AllPassFilter (AllPassFilter&&) noexcept = default;
    AllPassFilter& operator= (AllPassFilter&&) noexcept = default;

    /** Grows the memory to requiredCapacity samples if it is smaller (it never shrinks), then
        clears it.
    */
    void prepare (int requiredCapacity);

    /** Clears all capacity + 1 samples and rewinds the write position. */
    void reset() noexcept;

    /** Delay in samples, held within 1 ... capacity. Cheap: a size ramp calls it for every
        section at every sample. */
    void setDelay (float newDelay) noexcept
    {
        // Reads stay inside the memory for any delay between one sample and the capacity (a
        // value that is not a number counts as the shortest delay).
        if (! (newDelay >= minimumDelay))
            newDelay = minimumDelay;

        const auto capacity = memory.getCapacity();

        if (capacity <= 0)
        {
            delay = newDelay;
            return;
        }

        delay = juce::jmin ((float) capacity, newDelay);

        // A delay of D + f (0 < f < 1) reads D + 1 slots back, at 1 - f towards the newer one.
        const auto whole = (int) delay;
        const auto fraction = delay - (float) whole;
        readOffset = fraction > 0.0f ? whole + 1 : whole;
        readFraction = fraction > 0.0f ? 1.0f - fraction : 0.0f;
    }

    /** setDelay for a section with memory (a capacity above 0), the same result in fewer
        steps: a size ramp re-derives every section's delay at every sample. */
    void setDelayWithMemory (float newDelay) noexcept
    {
        const auto longest = (float) memory.getCapacity();
        // Not a number fails the first test and becomes the shortest delay, as in setDelay.
        newDelay = newDelay >= minimumDelay ? (newDelay < longest ? newDelay : longest) : minimumDelay;
        delay = newDelay;

        const auto whole = (int) newDelay;
        const auto fraction = newDelay - (float) whole;
        const auto fractional = fraction > 0.0f;
        readOffset = whole + (fractional ? 1 : 0);
        readFraction = fractional ? 1.0f - fraction : 0.0f;
    }

    /** Coefficient c, held within -1 ... 1. */
    void setCoefficient (float newCoefficient) noexcept { coefficient = juce::jlimit (-1.0f, 1.0f, newCoefficient); }

    float getDelay() const noexcept { return delay; }
    float getCoefficient() const noexcept { return coefficient; }
    int getCapacity() const noexcept { return memory.getCapacity(); }

    float processSample (float x) noexcept
    {
        if (memory.getCapacity() <= 0)
            return 0.0f;

        return processSampleWithMemory (x);
    }

    /** processSample for a section known to have memory (a capacity above 0). */
    float processSampleWithMemory (float x) noexcept
    {
        // The read position follows the write position at a distance fixed by setDelay.
        return processSampleAt (x, readOffset, readFraction);
    }

    /** A stretch of samples over which neither the write nor the read position wraps and
        slot 0 is not written: the section then runs on plain pointers. */
    struct Stretch
    {
        float* write = nullptr;
        const float* read = nullptr;
        float coefficient = 0.0f;
        float fraction = 0.0f;

        /** processSampleWithMemory for sample i of the stretch. */
        float processSample (int i, float x) const noexcept
        {
            const auto a = read[i];
            const auto delayed = a + fraction * (read[i + 1] - a);
            const auto v = x - coefficient * delayed;
            write[i] = v;
            return delayed + coefficient * v;
        }
    };

    /** The stretch that starts at the current position, and in length the number of samples
        it may run: 0 when the next write is slot 0, which must refresh the guard (run that
        sample with processSampleWithMemory). For a section with memory. */
    Stretch beginStretch (int& length) noexcept
    {
        const auto capacity = memory.getCapacity();
        auto readIndex = writePosition - readOffset;

        if (readIndex < 0)
            readIndex += capacity;

        auto* const slots = memory.getSlots();
        length = writePosition == 0 ? 0 : juce::jmin (capacity - writePosition, capacity - readIndex);
        return { slots + writePosition, slots + readIndex, coefficient, readFraction };
    }

    /** Moves the write position on by the samples a stretch ran. */
    void endStretch (int numSamples) noexcept
    {
        writePosition += numSamples;

        if (writePosition >= memory.getCapacity())
            writePosition = 0;
    }

    /** Runs processSample over a block in place, with the same arithmetic in the same order
        per sample, so the result is bit-identical to a per-sample run; negated on request (the
        tank's chains flip the sign after every other section). */
    void processBlock (float* samples, int numSamples, bool negateOutput = false) noexcept;

    /** Where setDelayWithMemory (length x scales[i]) would have the section read, for each
        i below numSamples: the distance back from the write position and the fraction
        towards the newer slot. A size ramp derives a whole stretch of delays at once. For a
        section with memory. */
    void derivePlaces (float length, const float* scales, int numSamples, int* offsets, float* fractions) const noexcept;

    /** processSampleWithMemory over a block in place, sample i reading at the place
        derivePlaces (length, scales) gives it, worked out on the way, instead of at the
        section's own delay, which stays as it was; negated on request. For a section with
        memory. */
    void processBlockScaled (float* samples, int numSamples, float length, const float* scales, bool negateOutput) noexcept;

    /** processSampleWithMemory reading at a place of its own (as derivePlaces gives it). */
    float processSampleAt (float x, int offset, float fraction) noexcept
    {
        const auto capacity = memory.getCapacity();
        auto readIndex = writePosition - offset;

        if (readIndex < 0)
            readIndex += capacity;

        const auto delayed = memory.interpolate (readIndex, fraction);
        const auto v = x - coefficient * delayed;
        memory.write (writePosition, v);

        if (++writePosition >= capacity)
            writePosition = 0;

        return delayed + coefficient * v;
    }

private:
    template <bool negate>
    void processBlockWith (float* samples, int numSamples) noexcept;

    template <bool negate>
    void processBlockScaledWith (float* samples, int numSamples, float length, const float* scales) noexcept;

    float delay = 1.0f;

    // The delay as the distance back from the write position of the slot read, and the
    // fraction towards the next slot.
    int readOffset = 1;
    float readFraction = 0.0f;

    int writePosition = 0;
    float coefficient = 0.0f;
    InterpolatingRing memory;
};
