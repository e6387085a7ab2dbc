/*
 * Finds the base data folders from the XDG environment variables, or from fixed fallbacks, and
 * builds the maker, product and preset folders below them. Every getter below the base folders
 * creates the folder it returns when it is missing, so calling one touches the disk. makeLocations
 * gathers the factory, user and designer preset folders and the Init preset path into one
 * PresetLocations.
 */
#include "PresetFolders.h"

namespace mv::pluginCore
{
namespace
{
    juce::File absoluteFromEnvironment (const char* variable, const juce::String& fallbackBelowHome, const juce::String& fallbackAbsolute)
    {
        auto value = juce::SystemStats::getEnvironmentVariable (variable, {});

        // XDG_DATA_DIRS is a list; the first entry is the preferred one.
        value = value.upToFirstOccurrenceOf (":", false, false).trim();

        // An unset, empty or relative value is ignored. For example, XDG_DATA_HOME set to "data"
        // falls back to .local/share below the home folder.
        if (juce::File::isAbsolutePath (value))
            return juce::File (value);

        if (fallbackAbsolute.isNotEmpty())
            return juce::File (fallbackAbsolute);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackBelowHome);
    }

    juce::File createdChild (const juce::File& parent, const juce::String& name)
    {
        auto child = parent.getChildFile (name);
        // The result of createDirectory is ignored, so the child is returned even when it could
        // not be made.
        if (! child.isDirectory())
            (void) child.createDirectory();
        return child;
    }
} // namespace

juce::File PresetFolders::getUserBaseFolder()
{
    return absoluteFromEnvironment ("XDG_DATA_HOME", ".local/share", {});
}

juce::File PresetFolders::getCommonBaseFolder()
{
    return absoluteFromEnvironment ("XDG_DATA_DIRS", {}, "/usr/local/share");
}

juce::File PresetFolders::getUserMakerFolder (const juce::String& maker)
{
    return createdChild (getUserBaseFolder(), maker);
}

juce::File PresetFolders::getCommonMakerFolder (const juce::String& maker)
{
    return createdChild (getCommonBaseFolder(), maker);
}

juce::File PresetFolders::getUserDataFolder (const juce::String& maker, const juce::String& product)
{
    return createdChild (getUserMakerFolder (maker), product);
}

juce::File PresetFolders::getCommonDataFolder (const juce::String& maker, const juce::String& product)
{
    return createdChild (getCommonMakerFolder (maker), product);
}

juce::File PresetFolders::getFactoryPresetsFolder (const juce::String& maker, const juce::String& product)
{
    return createdChild (getCommonDataFolder (maker, product), presetsFolderName);
}

PresetLocations PresetFolders::makeLocations (const juce::String& maker, const juce::String& product, const juce::String& extension)
{
    PresetLocations locations;
    locations.factoryFolder = getFactoryPresetsFolder (maker, product);
    locations.userFolder = createdChild (getUserDataFolder (maker, product), presetsFolderName);
    locations.designerFolder = createdChild (getCommonDataFolder (maker, product), designerFolderName);
    // The extension is appended as it is, so it must carry its own dot. The Init preset lives in
    // the factory folder.
    locations.initPresetFile = locations.factoryFolder.getChildFile (juce::String (initPresetName) + extension);
    locations.extension = extension;
    locations.makerName = maker;
    return locations;
}

void PresetFolders::createFolders (const PresetLocations& locations)
{
    // An empty File is skipped, so a category without a folder causes no directory to be created.
    for (const auto& folder : { locations.factoryFolder, locations.userFolder, locations.designerFolder })
        if (folder != juce::File() && ! folder.isDirectory())
            (void) folder.createDirectory();
}
} // namespace mv::pluginCore
