#pragma once

#include <cstddef>

/** Compile-time text helpers for the constant tables. */
namespace ConstantText
{
/** True when both texts hold the same characters. */
constexpr bool equal (const char* a, const char* b) noexcept
{
    for (; *a != 0 || *b != 0; ++a, ++b)
        if (*a != *b)
            return false;

    return true;
}

/** The index of the first entry whose name equals the text, or -1. */
template <typename Entry, std::size_t size>
constexpr int indexOfName (const Entry (&entries)[size], const char* name) noexcept
{
    for (std::size_t i = 0; i < size; ++i)
        if (equal (entries[i].name, name))
            return (int) i;

    return -1;
}
} // namespace ConstantText
