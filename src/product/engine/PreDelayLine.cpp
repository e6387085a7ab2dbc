/*
 * Sizes, grows and clears the delay memory and sets the ramped target delay; prepare must run
 * before setDelay, since growth stays inside the reservation made there.
 */
#include "PreDelayLine.h"

void PreDelayLine::prepare (double sampleRate, int minimumCapacity, int longestCapacity)
{
    memory.reserve (juce::jmax (0, minimumCapacity, longestCapacity));
    // Capacity never shrinks on a repeated prepare.
    memory.setCapacity (juce::jmax (memory.getCapacity(), minimumCapacity));
    reset();
    delaySmoother.reset (sampleRate, delayRampSeconds);
}

void PreDelayLine::reset() noexcept
{
    memory.clear();
    writePosition = 0;
}

void PreDelayLine::setDelay (float delayInSamples) noexcept
{
    if (! std::isfinite (delayInSamples))
        return;

    const auto reserved = memory.getReservedCapacity();
    const auto capacity = memory.getCapacity();

    if (delayInSamples > (float) capacity && capacity < reserved)
    {
        // Example: reserved 5000, delay 1000.4 gives capacity 1001; the line is cleared, as a
        // fresh allocation would be.
        memory.setCapacity (delayInSamples >= (float) (reserved - 1) ? reserved : (int) delayInSamples + 1);
        reset();
    }

    // Keeps the read at least one sample behind the write.
    const auto longest = (float) juce::jmax (0, memory.getCapacity() - 1);
    delaySmoother.setTargetValue (juce::jlimit (0.0f, longest, delayInSamples));
}
