#pragma once

namespace mv::pluginCore
{
/** A block of data compiled into the product: a font or a translation file. */
struct EmbeddedData
{
    const void* data = nullptr;
    int size = 0;

    bool isEmpty() const noexcept { return data == nullptr || size <= 0; }
};
} // namespace mv::pluginCore
