/*
 * Turns a parameter value into semitones by rounding to a table index; bad values give unison.
 */
#include "IntervalTable.h"

#include <cmath>

float IntervalTable::semitonesFor (float parameterValue) noexcept
{
    if (! std::isfinite (parameterValue))
        return 0.0f;

    const auto index = std::lround (parameterValue);

    if (index < 0 || index >= numIntervals)
        return 0.0f;

    return intervals[index].semitones;
}
