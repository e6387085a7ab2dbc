/*
 * Rewrites, in place, the header that JUCE's WAV writer gives a 32-bit float file. complete reads
 * the first 104 bytes, checks that they match the writer's layout exactly, counts the frames from
 * the data chunk's size and the block alignment, rebuilds bytes 12 to 95 as a shorter padding
 * chunk followed by an 18-byte format chunk and a fact chunk, and writes only those bytes back.
 */
#include "FloatWavHeader.h"

#include <cstring>

namespace
{
// The writer's header, in bytes from the start of the file.
constexpr int junkAt = 12, writerJunkSize = 52;
constexpr int writerFormatAt = 72, writerFormatSize = 16;
constexpr int dataAt = 96;
constexpr int headerLength = dataAt + 8;
constexpr int ieeeFloatTag = 3;

// The completed header: padding, an 18-byte format chunk, a 4-byte "fact" chunk, then the data.
constexpr int formatSize = 18, factSize = 4;
// 96 - 12 - 8 - 26 - 12 = 38, which puts the format chunk at 58, the fact chunk at 84 and the data
// chunk unchanged at 96.
constexpr int junkSize = dataAt - junkAt - 8 - (8 + formatSize) - (8 + factSize);
static_assert (junkSize >= 0 && junkSize % 2 == 0, "chunks stay word-aligned");

bool hasTag (const uint8_t* bytes, int at, const char* tag)
{
    return std::memcmp (bytes + at, tag, 4) == 0;
}

void putTag (uint8_t* bytes, int at, const char* tag) { std::memcpy (bytes + at, tag, 4); }

void putInt (uint8_t* bytes, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (uint8_t) (value >> (8 * i));
}

uint32_t intAt (const uint8_t* bytes, int at)
{
    return (uint32_t) bytes[at] | ((uint32_t) bytes[at + 1] << 8) | ((uint32_t) bytes[at + 2] << 16) | ((uint32_t) bytes[at + 3] << 24);
}

uint16_t shortAt (const uint8_t* bytes, int at) { return (uint16_t) (bytes[at] | (bytes[at + 1] << 8)); }
} // namespace

bool FloatWavHeader::complete (const juce::File& wavFile)
{
    uint8_t header[headerLength] = {};
    {
        juce::FileInputStream in (wavFile);
        if (! in.openedOk() || in.read (header, headerLength) != headerLength)
            return false;
    }

    // Every fixed offset and size is checked, including the float format tag, so a file of any
    // other layout is left untouched.
    const bool writerLayout = hasTag (header, 0, "RIFF") && hasTag (header, 8, "WAVE")
                              && hasTag (header, junkAt, "JUNK") && intAt (header, junkAt + 4) == writerJunkSize
                              && hasTag (header, writerFormatAt, "fmt ") && intAt (header, writerFormatAt + 4) == writerFormatSize
                              && shortAt (header, writerFormatAt + 8) == ieeeFloatTag && hasTag (header, dataAt, "data");
    if (! writerLayout)
        return false;

    // This reads the block alignment, at offset 12 within the format fields; for stereo float it
    // is 8 bytes per frame.
    const auto blockAlign = shortAt (header, writerFormatAt + 8 + 12);
    if (blockAlign == 0)
        return false;
    // For example, 800 data bytes at a block alignment of 8 give 100 frames for the fact chunk.
    const auto frames = intAt (header, dataAt + 4) / blockAlign;

    uint8_t fixed[dataAt];
    std::memcpy (fixed, header, dataAt);
    // Zeroing the rebuilt region also clears the padding chunk's contents and the two bytes after
    // the 16 copied format bytes.
    std::memset (fixed + junkAt, 0, dataAt - junkAt);
    putTag (fixed, junkAt, "JUNK");
    putInt (fixed, junkAt + 4, junkSize);
    const int formatAt = junkAt + 8 + junkSize;
    putTag (fixed, formatAt, "fmt ");
    putInt (fixed, formatAt + 4, formatSize);
    std::memcpy (fixed + formatAt + 8, header + writerFormatAt + 8, writerFormatSize); // cbSize stays 0
    const int factAt = formatAt + 8 + formatSize;
    putTag (fixed, factAt, "fact");
    putInt (fixed, factAt + 4, factSize);
    putInt (fixed, factAt + 8, frames);

    juce::FileOutputStream out (wavFile);
    // JUCE's FileOutputStream opens an existing file without truncating it and starts at its end,
    // so the stream seeks back to offset 12. Because the file keeps its length, the RIFF size at
    // offset 4 and the data chunk both stay valid.
    return out.openedOk() && out.setPosition (junkAt) && out.write (fixed + junkAt, dataAt - junkAt);
}
