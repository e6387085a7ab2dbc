#include "AllPassFilter.h"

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
