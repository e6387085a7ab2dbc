/*
 * Maps a host parameter value to a note fraction; non-finite or out-of-range values give a quarter
 * note.
 */
#include "NoteTable.h"

#include <cmath>

NoteTable::Fraction NoteTable::fractionFor (float parameterValue) noexcept
{
    constexpr Fraction quarterNote{ 1, 4 };

    if (! std::isfinite (parameterValue))
        return quarterNote;

    const auto index = std::lround (parameterValue);

    if (index < firstIndex || index > lastIndex)
        return quarterNote;

    // Index -1 reads belowNotes[0], the 1/96 note.
    if (index < 0)
        return belowNotes[index - firstIndex];

    if (index < numNotes)
        return notes[index].fraction;

    return aboveNotes[index - numNotes];
}
