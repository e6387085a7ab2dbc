/*
 * Assembles the product description handed to the shared plug-in layer. It takes the maker name,
 * product name and version from the build's JucePlugin macros, adds the embedded translation files
 * keyed by language code, and adds four embedded font faces. get builds it once on the first call
 * and hands out that same instance afterwards.
 */
#include "OrynProductInfo.h"

#include <OrynBinaryData.h>

namespace
{
// Pairs a resource pointer with its byte size as the EmbeddedData value the shared layer takes.
mv::pluginCore::EmbeddedData embedded (const char* data, int size)
{
    return { data, size };
}

mv::pluginCore::ProductInfo makeInfo()
{
    mv::pluginCore::ProductInfo info;
    // The names the plug-in's build gives its hosts.
    info.makerName = JucePlugin_Manufacturer;
    info.productName = JucePlugin_Name;
    info.versionString = JucePlugin_VersionString;
    // The language codes are the keys; the "pt" entry is fed from the portuguese_br resource.
    info.translations = {
        { "en", embedded (OrynBinaryData::english_txt, OrynBinaryData::english_txtSize) },
        { "fr", embedded (OrynBinaryData::french_txt, OrynBinaryData::french_txtSize) },
        { "es", embedded (OrynBinaryData::spanish_txt, OrynBinaryData::spanish_txtSize) },
        { "pt", embedded (OrynBinaryData::portuguese_br_txt, OrynBinaryData::portuguese_br_txtSize) },
    };
    // Barlow Mono is published neither on npm nor in Debian: JetBrains Mono Medium fills the "mono" role.
    info.fonts.regular = embedded (OrynBinaryData::BarlowRegular_ttf, OrynBinaryData::BarlowRegular_ttfSize);
    info.fonts.semiBold = embedded (OrynBinaryData::BarlowSemiBold_ttf, OrynBinaryData::BarlowSemiBold_ttfSize);
    info.fonts.bold = embedded (OrynBinaryData::BarlowBold_ttf, OrynBinaryData::BarlowBold_ttfSize);
    info.fonts.mono = embedded (OrynBinaryData::JetBrainsMonoMedium_ttf, OrynBinaryData::JetBrainsMonoMedium_ttfSize);
    return info;
}
} // namespace

const mv::pluginCore::ProductInfo& OrynProductInfo::get()
{
    // Built on first use, then shared by every caller for the life of the program.
    static const mv::pluginCore::ProductInfo info = makeInfo();
    return info;
}
