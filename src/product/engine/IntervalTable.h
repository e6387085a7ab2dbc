#pragma once

#include "ConstantText.h"

#include <iterator>

/** The intervals of the two pitch branches: parameter index → name and semitones. The names
    are the host's value texts; the index is the parameter's value, so the parameter's range
    is this table's length. */
struct IntervalTable
{
    struct Interval
    {
        const char* name;
        float semitones;
    };

    // -1 octave up to +2 octaves; ±10 cents either side of unison.
    static constexpr Interval intervals[] = {
        { "-1 Oct.", -12.0f },
        { "-Maj 7th", -11.0f },
        { "-min 7th", -10.0f },
        { "-Maj 6th", -9.0f },
        { "-min 6th", -8.0f },
        { "-5th", -7.0f },
        { "-Tritone", -6.0f },
        { "-4th", -5.0f },
        { "-Maj 3rd", -4.0f },
        { "-min 3rd", -3.0f },
        { "-Maj 2nd", -2.0f },
        { "-min 2nd", -1.0f },
        { "-10 cents", -0.1f },
        { "+0", 0.0f },
        { "+10 cents", 0.1f },
        { "+min 2nd", 1.0f },
        { "+Maj 2nd", 2.0f },
        { "+min 3rd", 3.0f },
        { "+Maj 3rd", 4.0f },
        { "+4th", 5.0f },
        { "+Tritone", 6.0f },
        { "+5th", 7.0f },
        { "+min 6th", 8.0f },
        { "+Maj 6th", 9.0f },
        { "+min 7th", 10.0f },
        { "+Maj 7th", 11.0f },
        { "+1 Oct.", 12.0f },
        { "Oct+5th", 19.0f }, // an octave and a fifth, as its name says
        { "+2 Oct.", 24.0f },
    };

    /** The host parameter's number of steps: changing it changes saved states. */
    static constexpr int numIntervals = 29;

    /** Semitones for a parameter value, rounded to the nearest index; an index outside the
        table gives unison. */
    static float semitonesFor (float parameterValue) noexcept;

    /** The index of the interval with this exact name, or -1. */
    static constexpr int indexOf (const char* name) noexcept { return ConstantText::indexOfName (intervals, name); }
};

static_assert (std::size (IntervalTable::intervals) == IntervalTable::numIntervals);
