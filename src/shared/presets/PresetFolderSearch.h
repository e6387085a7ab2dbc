#pragma once

#include <juce_core/juce_core.h>

namespace mv::pluginCore
{
/** Whether a folder holds presets at any depth. */
struct PresetFolderSearch
{
    /** True when an entry below the folder, hidden ones and folders included, has a name
        ending with the wildcard's extension ("*" removed), compared without case. */
    static bool folderContainsPresets (const juce::File& folder, const juce::String& wildcard);

    /** Folder levels searched below the starting folder. */
    static constexpr int maximumDepth = 32;

    /** The folder's path with every symbolic link resolved, or its plain path when that
        fails. Two paths to one folder resolve alike, which is how searches notice that a
        link leads back to a folder they are already inside. */
    static juce::String resolvedPath (const juce::File& folder);

private:
    /** insideFolders: the resolved paths of the folders the search is inside. */
    static bool containsPresets (const juce::File& folder, const juce::String& extension, int depth, juce::StringArray& insideFolders);
    static bool searchEntries (const juce::File& folder, const juce::String& extension, int depth, juce::StringArray& insideFolders);
};
} // namespace mv::pluginCore
