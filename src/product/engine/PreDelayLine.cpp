#include "PreDelayLine.h"

#include <new>

void PreDelayLine::prepare (double sampleRate, int minimumCapacity, int longestCapacity)
{
    const auto longest = juce::jmax (0, minimumCapacity, longestCapacity);

    if (reservedCapacity < longest)
    {
        // Deliberately not value-initialised: pages nobody writes cost no resident memory.
        std::unique_ptr<float[]> replacement (new (std::nothrow) float[(size_t) longest + 1]);

        if (replacement != nullptr)
        {
            memory = std::move (replacement);
            reservedCapacity = longest;
        }
    }

    capacity = juce::jlimit (0, reservedCapacity, juce::jmax (capacity, minimumCapacity));
    reset();
    delaySmoother.reset (sampleRate, delayRampSeconds);
}

void PreDelayLine::reset() noexcept
{
    if (memory != nullptr)
        std::fill (memory.get(), memory.get() + capacity + 1, 0.0f);

    writePosition = 0;
}

void PreDelayLine::setDelay (float delayInSamples) noexcept
{
    if (! std::isfinite (delayInSamples))
        return;

    if (delayInSamples > (float) capacity && capacity < reservedCapacity)
    {
        capacity = delayInSamples >= (float) (reservedCapacity - 1) ? reservedCapacity : (int) delayInSamples + 1;
        reset();
    }

    const auto longest = (float) juce::jmax (0, capacity - 1);
    delaySmoother.setTargetValue (juce::jlimit (0.0f, longest, delayInSamples));
}
