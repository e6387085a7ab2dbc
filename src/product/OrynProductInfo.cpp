#include "OrynProductInfo.h"

#include <OrynBinaryData.h>

namespace
{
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
    info.translations = {
        { "en", embedded (OrynBinaryData::english_txt, OrynBinaryData::english_txtSize) },
        { "fr", embedded (OrynBinaryData::french_txt, OrynBinaryData::french_txtSize) },
        { "es", embedded (OrynBinaryData::spanish_txt, OrynBinaryData::spanish_txtSize) },
        { "pt", embedded (OrynBinaryData::portuguese_br_txt, OrynBinaryData::portuguese_br_txtSize) },
    };
    // The fonts are filled in with the editor.
    return info;
}
} // namespace

const mv::pluginCore::ProductInfo& OrynProductInfo::get()
{
    static const mv::pluginCore::ProductInfo info = makeInfo();
    return info;
}
