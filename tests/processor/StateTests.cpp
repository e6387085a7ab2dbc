/*
 * Checks the chunk the processor hands the host. It is laid out as a 4-byte magic, a little-endian
 * byte length, that many bytes of UTF-8 XML, and one zero byte. The tests cover round trips,
 * locked parameters surviving a restore, editor size handling, rejection of malformed chunks with
 * no side effects, clamping of values, case-insensitive tags, the merge of the Settings and Data
 * trees, and GuardedXmlParser's depth count. Helpers read and write parameters in plain units
 * through convertFrom0to1 and convertTo0to1, snapshot every normalised value, and wrap any text in
 * the same frame. Each test uses fresh processors.
 */
#include "OrynAudioProcessor.h"
#include "OrynParamIDs.h"
#include "processor/StateChunk.h"
#include "xml/GuardedXmlParser.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 chunkMagic = 0x21324356; // "VC2!" little-endian
// Four bytes of magic plus four bytes of length come before the XML text.
constexpr int chunkHeader = 8;

juce::MemoryBlock stateOf (OrynAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& chunk)
{
    // Reads the length field at offset 4 and decodes exactly that many bytes after the header,
    // which leaves out the trailing zero. There is no bounds check, so it is only used on
    // well-formed chunks.
    const auto length = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + chunkHeader, length));
}

// Turns the stored 0..1 value back into the range the parameter declares, so tests can state
// values such as -12.5 directly.
float plain (OrynAudioProcessor& processor, const char* id)
{
    auto* p = processor.getParameterState().getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}

// Goes through setValueNotifyingHost, so listeners and the host see the change as they would a
// user edit.
void setPlain (OrynAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.getParameterState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The values are in getParameters order, so two snapshots are equal only if every parameter
// matches exactly and in the same position.
std::vector<float> allValues (OrynAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

// Writes the same frame the processor produces: magic, the UTF-8 byte count (not the character
// count), the text, then one zero byte. writeInt writes little-endian, which matches how xmlOf
// reads.
juce::MemoryBlock chunkWithText (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) chunkMagic);
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out << xml;
    out.writeByte (0);
    return block;
}
} // namespace

TEST (HostState, NewInstanceChunkHasTheFrameAndDefaults)
{
    OrynAudioProcessor processor;
    const auto chunk = stateOf (processor);
    const auto* bytes = static_cast<const char*> (chunk.getData());

    // 9 is the 8-byte header plus the trailing zero, so the length field must equal the size minus
    // 9. The size must exceed 9 so that there is at least one byte of text.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), chunkMagic);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    // Takes the bytes between the header and the trailing zero.
    const juce::String text (juce::CharPointer_UTF8 (bytes + chunkHeader), juce::CharPointer_UTF8 (bytes + chunk.getSize() - 1));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The XML must be written on a single line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n")) << "written on one line";
    EXPECT_TRUE (text.contains ("<Oryn version=\"1.0.6\" lockedParams=\"\">")) << text;

    const auto xml = xmlOf (chunk);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Oryn");
    // A fresh instance writes only version and lockedParams, with no editor size. Its children are
    // PARAMS, then an empty Settings, and there is no lastPreset.
    EXPECT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), "version");
    EXPECT_EQ (xml->getAttributeName (1), "lockedParams");
    EXPECT_FALSE (xml->hasAttribute ("pluginEditorWidth"));
    EXPECT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "Settings");
    EXPECT_EQ (xml->getChildElement (1)->getNumChildElements(), 0);
    EXPECT_EQ (xml->getChildElement (1)->getNumAttributes(), 0);
    EXPECT_EQ (xml->getChildByName ("lastPreset"), nullptr);

    auto* params = xml->getChildByName ("PARAMS");
    // One PARAM per parameter, each holding its default in plain units.
    ASSERT_EQ (params->getNumChildElements(), OrynParamIDs::numParameters);
    for (auto* param : params->getChildIterator())
    {
        EXPECT_EQ (param->getTagName(), "PARAM");
        const auto id = param->getStringAttribute ("id");
        auto* p = processor.getParameterState().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), p->convertFrom0to1 (p->getDefaultValue())) << id;
    }
}

TEST (HostState, RoundTripRestoresValuesEditorSizeAndLocks)
{
    OrynAudioProcessor source;
    setPlain (source, "feedback", 73.0f);
    setPlain (source, "pitchNote1", 21.0f);
    setPlain (source, "freeze", 1.0f);
    setPlain (source, "dry", -12.5f);
    // A size that has been set is written as attributes; a fresh instance writes none.
    source.setEditorSize (1200, 1000);
    source.getLockedParams() = { "dry", "wet" };
    const auto chunk = stateOf (source);

    OrynAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // Every normalised value must come back exactly, not just the four that were changed.
    EXPECT_EQ (allValues (restored), allValues (source));
    EXPECT_EQ (restored.getEditorWidth(), 1200);
    EXPECT_EQ (restored.getEditorHeight(), 1000);
    EXPECT_EQ (restored.getLockedParams(), juce::StringArray ({ "dry", "wet" }));
    // A successful restore raises the reset request that processBlock later serves.
    EXPECT_TRUE (restored.isResetPending());

    const auto xml = xmlOf (chunk);
    // The size attributes follow version, which moves lockedParams later. The lock list is stored
    // joined with ";".
    EXPECT_EQ (xml->getAttributeName (1), "pluginEditorWidth");
    EXPECT_EQ (xml->getAttributeName (2), "pluginEditorHeight");
    EXPECT_EQ (xml->getStringAttribute ("lockedParams"), "dry;wet");
}

TEST (HostState, LockedParametersKeepTheirValuesAgainstARestore)
{
    OrynAudioProcessor source;
    setPlain (source, "dry", 6.0f);
    setPlain (source, "wet", -30.0f);
    setPlain (source, "feedback", 10.0f);
    const auto chunk = stateOf (source);

    OrynAudioProcessor target;
    setPlain (target, "dry", -3.0f);
    setPlain (target, "wet", 0.0f);
    // The target's own lock list is applied during the restore. An id that matches no parameter is
    // ignored and does not stop the other locks.
    target.getLockedParams() = { "dry", "unknownID", "wet" };
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // Locked parameters keep the target's values, while the unlocked feedback takes the chunk's
    // value, within a tolerance for the trip through text.
    EXPECT_FLOAT_EQ (plain (target, "dry"), -3.0f);
    EXPECT_FLOAT_EQ (plain (target, "wet"), 0.0f);
    EXPECT_NEAR (plain (target, "feedback"), 10.0f, 1.0e-4f);
    // After the restore, the lock list is the chunk's, which is empty because the source locked
    // nothing.
    EXPECT_TRUE (target.getLockedParams().isEmpty()) << "the lock list becomes the chunk's";
}

TEST (HostState, StateWithoutEditorSizeForgetsTheOldSize)
{
    OrynAudioProcessor source;
    const auto chunk = stateOf (source);

    OrynAudioProcessor target;
    target.setEditorSize (800, 700);
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // A chunk with no size resets both dimensions to -1 rather than keeping 800 x 700.
    EXPECT_EQ (target.getEditorWidth(), -1);
    EXPECT_EQ (target.getEditorHeight(), -1);
}

TEST (HostState, InvalidChunksChangeNothing)
{
    OrynAudioProcessor reference;
    setPlain (reference, "feedback", 90.0f);
    auto valid = stateOf (reference);

    auto wrongMagic = valid;
    // Only the first magic byte is overwritten, so the rest of the chunk stays valid.
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto zeroLength = valid;
    // Zeroes the length field and leaves the text in place.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    // Only the 8-byte header, with no text.
    juce::MemoryBlock shortChunk (valid.getData(), 8);
    auto truncated = valid;
    // Half the bytes, so the length field claims more text than is present.
    truncated.setSize (valid.getSize() / 2);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "8 bytes", shortChunk },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "truncated XML", truncated },
        { "not XML", chunkWithText ("this is not xml") },
        { "foreign root", chunkWithText ("<Other version=\"1\" lockedParams=\"dry\"><PARAMS><PARAM id=\"feedback\" value=\"90\"/></PARAMS></Other>") },
        { "deeply nested", chunkWithText ("<Oryn>" + juce::String::repeatedString ("<a>", 100000) + "</Oryn>") },
        { "invalid UTF-8", juce::MemoryBlock ("VC2!\x0a\x00\x90\x00VC\xfc", 11) },
        { "parser trap", chunkWithText ("<Oryn><?x?>P</Oryn>") },
    };

    for (const auto& [name, chunk] : cases)
    {
        OrynAudioProcessor processor;
        // The size is set first so the loop can tell whether a refused chunk touched it.
        processor.setEditorSize (640, 480);
        const auto before = allValues (processor);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        EXPECT_EQ (allValues (processor), before) << name;
        EXPECT_EQ (processor.getEditorWidth(), 640) << name;
        // A refused chunk must also not raise a reset request.
        EXPECT_FALSE (processor.isResetPending()) << name;
    }
}

// Out-of-range values are clamped. 1e999 overflows to infinity and ends at the maximum of 100, and
// -1000 ends at the minimum of -60. NaN, "abc" and a missing value attribute fall back to the
// default. lowCut, absent from the chunk, returns to its default of 10 despite being set to 300.
// notAParameter and the 5000 unknown elements are skipped, and the lower-case param tag is still
// read.
TEST (HostState, ValuesAreClampedAndNonNumbersFallBackToDefaults)
{
    const auto xml = juce::String ("<Oryn version=\"1.0.6\"><PARAMS>")
                     + "<PARAM id=\"feedback\" value=\"1e999\"/>"
                     + "<PARAM id=\"size\" value=\"nan\"/>"
                     + "<PARAM id=\"dry\" value=\"-1000\"/>"
                     + "<PARAM id=\"mod\" value=\"abc\"/>"
                     + "<PARAM id=\"width\"/>"
                     + "<PARAM id=\"notAParameter\" value=\"5\"/>"
                     + "<param id=\"diffusion\" value=\"20\"/>"
                     + juce::String::repeatedString ("<Unknown a=\"1\"/>", 5000)
                     + "</PARAMS></Oryn>";
    const auto chunk = chunkWithText (xml);

    OrynAudioProcessor processor;
    setPlain (processor, "width", 10.0f);
    setPlain (processor, "lowCut", 300.0f);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_FLOAT_EQ (plain (processor, "feedback"), 100.0f);
    EXPECT_FLOAT_EQ (plain (processor, "size"), 80.0f) << "NaN returns to the default";
    EXPECT_FLOAT_EQ (plain (processor, "dry"), -60.0f);
    EXPECT_FLOAT_EQ (plain (processor, "mod"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "width"), 100.0f) << "no value returns to the default";
    EXPECT_FLOAT_EQ (plain (processor, "lowCut"), 10.0f) << "a missing parameter returns to the default";
    EXPECT_NEAR (plain (processor, "diffusion"), 20.0f, 1.0e-4f);

    // No parameter may end with a non-finite stored value.
    for (auto* p : processor.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
}

TEST (HostState, TagsAreMatchedWithoutRegardToCase)
{
    // The root, PARAMS and attribute handling match tags whatever their case, and the editor width
    // attribute is read from the upper-case root too.
    const auto chunk = chunkWithText ("<ORYN version=\"1.0.6\" pluginEditorWidth=\"900\"><params><PARAM id=\"feedback\" value=\"33\"/></params></ORYN>");
    OrynAudioProcessor processor;
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_NEAR (plain (processor, "feedback"), 33.0f, 1.0e-4f);
    EXPECT_EQ (processor.getEditorWidth(), 900);
}

TEST (HostState, DataAndSettingsTreesMergeKeepingTheirObjects)
{
    OrynAudioProcessor processor;
    auto settings = processor.getSettingsTree();
    settings.setProperty ("old", 1, nullptr);
    settings.appendChild (juce::ValueTree ("Item"), nullptr);
    settings.appendChild (juce::ValueTree ("Item"), nullptr);

    const auto chunk = chunkWithText ("<Oryn><Settings zoom=\"2\"><Item name=\"a\"/></Settings><Data x=\"1\"/></Oryn>");
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // ValueTree equality compares the shared object, so this shows the restore replaced the
    // contents in place rather than swapping in a new tree.
    EXPECT_EQ (processor.getSettingsTree(), settings) << "same object";
    // The old property and both old Items are gone; only the chunk's contents remain.
    EXPECT_FALSE (settings.hasProperty ("old"));
    EXPECT_EQ (settings.getProperty ("zoom").toString(), "2");
    ASSERT_EQ (settings.getNumChildren(), 1);
    EXPECT_EQ (settings.getChild (0).getProperty ("name").toString(), "a");
    EXPECT_EQ (processor.getDataTree().getProperty ("x").toString(), "1");

    const auto xml = xmlOf (stateOf (processor));
    // The Data element is written once the data tree has contents, unlike the default chunk, which
    // has only PARAMS and Settings.
    EXPECT_NE (xml->getChildByName ("Data"), nullptr) << "a non-empty data tree is written";
}

TEST (GuardedXmlParser, NestingDepthCountsElementsOnly)
{
    using mv::pluginCore::GuardedXmlParser;
    // The depth is counted along the deepest branch: a, c, d gives 3, and the self-closing b at
    // the second level adds nothing more.
    EXPECT_EQ (GuardedXmlParser::nestingDepth ("<a><b/><c><d></d></c></a>"), 3);
    // The declaration, the comment and the "<b>" inside an attribute value are not elements, so
    // the depth is 1.
    EXPECT_EQ (GuardedXmlParser::nestingDepth ("<?xml version=\"1.0\"?><!-- x --><a x=\"<b>\"></a>"), 1);
    // 5000 unclosed openings make parse return nullptr instead of a tree.
    EXPECT_EQ (GuardedXmlParser::parse (juce::String::repeatedString ("<a>", 5000)), nullptr);
}
