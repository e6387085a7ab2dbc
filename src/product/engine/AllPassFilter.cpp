#include "AllPassFilter.h"

namespace
{
constexpr float minimumDelay = 1.0f;
}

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

void AllPassFilter::setDelay (float newDelay) noexcept
{
    // Reads stay inside the memory for any delay between one sample and the capacity (a value
    // that is not a number counts as the shortest delay).
    if (! (newDelay >= minimumDelay))
        newDelay = minimumDelay;

    const auto capacity = memory.getCapacity();
    delay = capacity > 0 ? juce::jmin ((float) capacity, newDelay) : newDelay;

    if (capacity <= 0)
        return;

    const auto whole = std::floor (delay);
    const auto fraction = delay - whole;
    readOffset = (int) whole + (fraction > 0.0f ? 1 : 0);
    readFraction = fraction > 0.0f ? 1.0f - fraction : 0.0f;
}
