#pragma once

#include "InterpolatingRing.h"
#include "LinearSmoother.h"

/** A circular delay line with a linearly interpolated, smoothly ramped delay time. One guard
    sample past the end mirrors slot 0 so that the interpolation never needs a wrap test.
*/
class PreDelayLine
{
public:
    static constexpr double delayRampSeconds = 0.01;

    PreDelayLine() = default;

    /** Reserves memory for delays up to longestCapacity - 1 samples (allocating only when the
        reservation must grow), makes the capacity at least minimumCapacity samples (never
        shrinking, never beyond the reservation), clears it, sets the delay ramp to 10 ms and
        jumps to the target delay. Only the capacity in use is ever written: the rest of the
        reservation stays untouched memory until a delay needs it.
    */
    void prepare (double sampleRate, int minimumCapacity, int longestCapacity);

    /** The same with a reservation of minimumCapacity. */
    void prepare (double sampleRate, int minimumCapacity) { prepare (sampleRate, minimumCapacity, minimumCapacity); }

    /** Clears all capacity + 1 samples; the delay ramp is left alone. */
    void reset() noexcept;

    /** New target delay in samples. A delay beyond the capacity grows the line within its
        reservation, as if it were re-allocated: the capacity becomes the delay + 1 and the line
        is cleared. Nothing is allocated. The target is kept within 0 ... capacity - 1.
    */
    void setDelay (float delayInSamples) noexcept;

    /** Ends a running delay ramp at its target. */
    void jumpToTargetDelay() noexcept { delaySmoother.setCurrentAndTargetValue (delaySmoother.getTargetValue()); }

    float processSample (float x) noexcept
    {
        const auto capacity = memory.getCapacity();

        if (capacity <= 0)
            return 0.0f;

        memory.write (writePosition, x * inputGain);

        const auto delay = delaySmoother.getNextValue();
        const auto y = delay <= 0.0f ? memory.read (writePosition) : memory.readWrapped ((float) writePosition - delay);
        lastOutput = y;

        if (++writePosition >= capacity)
            writePosition = 0;

        return y;
    }

    int getCapacity() const noexcept { return memory.getCapacity(); }
    float getLastOutput() const noexcept { return lastOutput; }
    float getTargetDelay() const noexcept { return delaySmoother.getTargetValue(); }
    float getCurrentDelay() const noexcept { return delaySmoother.getCurrentValue(); }
    bool isDelayRamping() const noexcept { return delaySmoother.isSmoothing(); }

private:
    InterpolatingRing memory;
    int writePosition = 0;
    float inputGain = 1.0f;
    float lastOutput = 0.0f;
    LinearSmoother delaySmoother;

    JUCE_DECLARE_NON_COPYABLE (PreDelayLine)
};
