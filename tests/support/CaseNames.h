#pragma once

#include <charconv>
#include <string>

namespace oryn::test
{
/** A parameterised case's name from any text: letters, digits and '_' kept, the rest '_'. */
inline std::string caseName (std::string text)
{
    for (auto& c : text)
        if (! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return text;
}

/** A number as part of a case name, in its shortest exact form: 0.9 -> "0p9", -12 -> "minus12". */
template <typename Number>
std::string numberName (Number value)
{
    char digits[32] = {};
    const auto end = std::to_chars (digits, digits + sizeof (digits) - 1, value).ptr;
    std::string name;
    for (const auto* c = digits; c != end; ++c)
    {
        if (*c == '-')
            name += "minus";
        else if (*c == '.')
            name += 'p';
        else if (*c != '+')
            name += *c;
    }
    return name;
}
} // namespace oryn::test
