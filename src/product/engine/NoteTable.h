#pragma once

#include "ConstantText.h"

#include <iterator>

/** The note values of the synced pre-delay: parameter index → fraction of a whole note.
    The fractions are kept as written (2/24 is not reduced); only their ratio matters. */
struct NoteTable
{
    struct Fraction
    {
        int numerator = 1;
        int denominator = 4;

        constexpr bool operator== (const Fraction& other) const noexcept
        {
            return numerator == other.numerator && denominator == other.denominator;
        }

        constexpr bool operator!= (const Fraction& other) const noexcept { return ! operator== (other); }
    };

    struct Note
    {
        const char* name; // the host's value text; "t" marks a triplet, "d" a dotted note
        Fraction fraction;
    };

    /** The notes the host parameter offers, index = parameter value: 1/64 and 1/64d, then
        triplet, plain and dotted of 1/32 to 1/2, then 1/1t and 1/1. */
    static constexpr Note notes[] = {
        { "1/64", { 1, 64 } },
        { "1/64d", { 3, 128 } },
        { "1/32t", { 1, 48 } },
        { "1/32", { 1, 32 } },
        { "1/32d", { 3, 64 } },
        { "1/16t", { 2, 48 } },
        { "1/16", { 1, 16 } },
        { "1/16d", { 3, 32 } },
        { "1/8t", { 2, 24 } },
        { "1/8", { 1, 8 } },
        { "1/8d", { 3, 16 } },
        { "1/4t", { 2, 12 } },
        { "1/4", { 1, 4 } },
        { "1/4d", { 3, 8 } },
        { "1/2t", { 1, 3 } },
        { "1/2", { 1, 2 } },
        { "1/2d", { 3, 4 } },
        { "1/1t", { 2, 3 } },
        { "1/1", { 1, 1 } },
    };

    /** The host parameter's number of steps: changing it changes saved states. */
    static constexpr int numNotes = 19;

    /* The engine's reading also covers index -1 and 19 to 31, which no host value reaches (the
       parameter clamps to 0..18): the note series continues there, down to 1/96 and up to
       24 whole notes, for callers that hand the engine raw indexes. Kept so that the engine
       reads every index as it always has; they bound the longest pre-delay it can be asked for. */
    static constexpr Fraction belowNotes[] = { { 1, 96 } };
    static constexpr Fraction aboveNotes[] = {
        { 3, 2 },
        { 4, 3 },
        { 2, 1 },
        { 3, 1 },
        { 8, 3 },
        { 4, 1 },
        { 6, 1 },
        { 16, 3 },
        { 8, 1 },
        { 12, 1 },
        { 32, 3 },
        { 16, 1 },
        { 24, 1 },
    };

    static constexpr int firstIndex = -(int) std::size (belowNotes);
    static constexpr int lastIndex = numNotes + (int) std::size (aboveNotes) - 1;

    /** The fraction for a parameter value, rounded to the nearest index; an index outside
        firstIndex..lastIndex gives a quarter note. */
    static Fraction fractionFor (float parameterValue) noexcept;

    /** The index of the note with this exact name, or -1. */
    static constexpr int indexOf (const char* name) noexcept { return ConstantText::indexOfName (notes, name); }
};

static_assert (std::size (NoteTable::notes) == NoteTable::numNotes);
static_assert (NoteTable::firstIndex == -1 && NoteTable::lastIndex == 31);
