#pragma once

#include "services/EmbeddedData.h"
#include "services/LocalisedStringsManager.h"

#include <juce_core/juce_core.h>

namespace mv::pluginCore
{
/** What the shared layer needs to know about the product that uses it. The product fills it
    in once and hands it to the shared constructors, so nothing shared names the product. */
struct ProductInfo
{
    juce::String makerName; // folders, the settings file, the about panel
    juce::String productName; // the settings file name, texts, the state's root tag
    juce::String versionString; // "major.minor.patch"

    /** The embedded translation files by language code ("en", "fr", "es", "pt"). */
    LocalisedStringsManager::Translations translations;

    /** The interface fonts; an empty entry falls back to the framework's default typeface. */
    struct Fonts
    {
        EmbeddedData regular, semiBold, bold, mono;
    };
    Fonts fonts;
};
} // namespace mv::pluginCore
