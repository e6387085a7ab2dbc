/*
 * Parses outside XML only after two textual checks pass: a nesting-depth count that walks the text
 * once without building anything, and the XmlTextGuard rules. Text that fails either check is
 * refused before juce::parseXML sees it.
 */
#include "GuardedXmlParser.h"

#include "XmlTextGuard.h"

namespace mv::pluginCore
{
int GuardedXmlParser::nestingDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;
        const auto next = *p;

        if (next == '/')
        {
            // A closing tag removes one level. The clamp keeps stray closing tags from driving the
            // depth below zero.
            depth = juce::jmax (0, depth - 1);
        }
        else if (next == '!' || next == '?')
        {
            // Comments, CDATA, doctype and processing instructions open no element.
        }
        else
        {
            // An element opens unless its tag closes itself.
            juce::juce_wchar previous = 0, quote = 0;
            // Walks to the tag's closing '>' and ignores any '>' inside a quoted attribute value.
            // When the loop ends, previous holds the last character before '>', so "<a/>" leaves
            // '/' and adds no level.
            while (! p.isEmpty() && (quote != 0 || *p != '>'))
            {
                const auto c = p.getAndAdvance();
                if (quote == 0 && (c == '"' || c == '\''))
                    quote = c;
                else if (c == quote)
                    quote = 0;
                previous = c;
            }

            if (previous != '/')
                deepest = juce::jmax (deepest, ++depth);
        }
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> GuardedXmlParser::parse (const juce::String& text)
{
    if (nestingDepth (text) > maximumDepth || ! XmlTextGuard::isSafeToParse (text))
        return nullptr;

    return juce::parseXML (text);
}
} // namespace mv::pluginCore
