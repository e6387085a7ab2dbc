#pragma once

#include <juce_core/juce_core.h>

namespace mv::pluginCore
{
/** Parses XML text from outside (host state, preset files), refusing text the framework's
    parser cannot be trusted with. */
struct GuardedXmlParser
{
    /** Deeper documents are refused: the framework's parser recurses once per level. */
    static constexpr int maximumDepth = 200;

    /** The parsed document, or nullptr for text nested deeper than maximumDepth, text the
        parser mishandles (XmlTextGuard) or malformed text. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    /** Element nesting depth of XML text, counted without parsing it. */
    static int nestingDepth (const juce::String& text);
};
} // namespace mv::pluginCore
