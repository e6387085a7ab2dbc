#pragma once

#include <juce_core/juce_core.h>

/** Completes the header JUCE's WAV writer gives a mono or stereo 32-bit float file.

    That header has a 16-byte format chunk, which holds no extension size, and no "fact"
    chunk; both are required for a non-PCM format, and tools such as sox warn about it. The
    writer leaves a padding chunk before the format chunk, so the fix is made in place: the
    padding shrinks by what the longer format chunk and the "fact" chunk take, and the audio
    does not move.
*/
struct FloatWavHeader
{
    /** True when the header was completed; false, file unchanged, when the file does not
        start with the layout the writer gives a float file (RF64 files, for one, are fine). */
    static bool complete (const juce::File& wavFile);
};
