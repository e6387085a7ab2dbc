#include "StateChunk.h"

#include "xml/GuardedXmlParser.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mv::pluginCore
{
void StateChunk::write (const juce::XmlElement& xml, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (xml, destination);
}

std::unique_ptr<juce::XmlElement> StateChunk::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return nullptr;

    // The stored length is unsigned; a value beyond the data is cut at the data's end.
    const auto storedLength = (juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength == 0)
        return nullptr;

    const auto available = (juce::uint64) (sizeInBytes - headerSize);
    const auto length = (size_t) juce::jmin (available, storedLength);

    // Invalid UTF-8 (a stray lead byte promising more bytes than there are) would make every
    // later walk over the text read past its end.
    if (! juce::CharPointer_UTF8::isValidString (bytes + headerSize, (int) length))
        return nullptr;

    return GuardedXmlParser::parse (juce::String::fromUTF8 (bytes + headerSize, (int) length));
}
} // namespace mv::pluginCore
