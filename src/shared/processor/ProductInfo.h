#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace mv::pluginCore
{
/** A block of data compiled into the product: a font or a translation file. */
struct EmbeddedData
{
    const void* data = nullptr;
    int size = 0;

    bool isEmpty() const noexcept { return data == nullptr || size <= 0; }
};

/** What the shared layer needs to know about the product that uses it. The product fills it
    in once and hands it to the shared constructors, so nothing shared names the product. */
struct ProductInfo
{
    juce::String makerName; // folders, the settings file, the about panel
    juce::String productName; // the settings file name, texts, the state's root tag
    juce::String versionString; // "major.minor.patch"

    /** The embedded translation files by language code ("en", "fr", "es", "pt"). */
    std::map<juce::String, EmbeddedData> translations;

    /** The interface fonts; an empty entry falls back to the framework's default typeface. */
    struct Fonts
    {
        EmbeddedData regular, semiBold, bold, mono;
    };
    Fonts fonts;
};
} // namespace mv::pluginCore
