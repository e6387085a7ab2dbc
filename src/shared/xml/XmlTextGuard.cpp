/*
 * Scans raw XML text for three patterns the framework's parser mishandles, and reports a hit
 * without parsing. The patterns are a processing instruction after the leading declaration, a
 * reference outside the accepted set, and a number with an overlong exponent. isSafeToParse
 * combines the three scans, each of which walks the string's character pointer. A local helper
 * checks the body of each numeric reference.
 */
#include "XmlTextGuard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mv::pluginCore
{
namespace
{
    using Pointer = juce::String::CharPointerType;

    constexpr std::int64_t largestCharacter = 0x10ffff;
    constexpr std::int64_t firstSurrogate = 0xd800;
    constexpr std::int64_t lastSurrogate = 0xdfff;

    // Compares only the first strlen(text) characters, so this is a prefix test. A shorter p
    // differs at its terminator and fails.
    bool startsWith (Pointer p, const char* text)
    {
        return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
    }

    /** p points just after "&#". */
    bool isValidNumericReference (Pointer p)
    {
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;

        const int maximumDigits = hex ? XmlTextGuard::maximumHexDigits : XmlTextGuard::maximumDecimalDigits;
        std::int64_t code = 0;
        int digits = 0;

        // Runs until ';'. The terminating null is not a digit, so an unterminated reference such
        // as "&#x" at the end of the text fails here.
        for (; *p != ';'; ++p)
        {
            const auto c = *p;
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                  : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

            // The digit cap also keeps code far inside int64. Leading zeros count towards the cap:
            // "&#x10FFFF;" has six hex digits and passes, while "&#x0010FFFF;" has eight and is
            // refused.
            if (digit < 0 || ++digits > maximumDigits)
                return false;

            code = code * (hex ? 16 : 10) + digit;
        }

        // Refuses an empty body ("&#;" or "&#x;"), character zero, values above U+10FFFF and the
        // UTF-16 surrogate range.
        return digits > 0 && code > 0 && code <= largestCharacter && (code < firstSurrogate || code > lastSurrogate);
    }
} // namespace

bool XmlTextGuard::isSafeToParse (const juce::String& text)
{
    return ! hasMisplacedProcessingInstruction (text) && ! hasUnsafeReference (text) && ! hasOversizedExponent (text);
}

bool XmlTextGuard::hasMisplacedProcessingInstruction (const juce::String& text)
{
    constexpr const char* closing = "?>";

    auto start = text.getCharPointer().findEndOfWhitespace();

    if (startsWith (start, "<?xml"))
    {
        // A declaration without a closing "?>" counts as misplaced. Otherwise the search for
        // another "<?" starts just past the declaration, so only one leading declaration is
        // allowed.
        const auto end = start.indexOf (juce::CharPointer_ASCII (closing));
        if (end < 0)
            return true;
        start += end + (int) std::strlen (closing);
    }

    return start.indexOf (juce::CharPointer_ASCII ("<?")) >= 0;
}

bool XmlTextGuard::hasUnsafeReference (const juce::String& text)
{
    static constexpr const char* predefined[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '&')
            continue;

        auto name = p + 1;

        // A '&' at the very end reads the terminator as its name, matches no predefined entity and
        // is refused.
        if (*name == '#')
        {
            if (! isValidNumericReference (name + 1))
                return true;
            continue;
        }

        // Exact case: the parser would also take "&AMP;", which is not XML.
        if (std::none_of (std::begin (predefined), std::end (predefined), [name] (const char* entity)
                          { return startsWith (name, entity); }))
            return true;
    }

    return false;
}
bool XmlTextGuard::hasOversizedExponent (const juce::String& text)
{
    juce::juce_wchar previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // An 'e' counts as an exponent marker only after a digit or '.', so words such as "level"
        // are skipped. "1e0000123" counts three significant digits, and "1.5e1234567" counts seven
        // and is refused.
        if ((c == 'e' || c == 'E') && (juce::CharacterFunctions::isDigit (previous) || previous == '.'))
        {
            auto digits = p + 1;
            if (*digits == '+' || *digits == '-')
                ++digits;

            // Leading zeros do not count: the reader skips them.
            while (*digits == '0')
                ++digits;

            int significant = 0;
            for (; juce::CharacterFunctions::isDigit (*digits); ++digits)
                if (++significant > maximumExponentDigits)
                    return true;
        }

        previous = c;
    }

    return false;
}
} // namespace mv::pluginCore
