/*
 * Answers whether a folder holds, at any depth, an entry whose name ends with a preset extension.
 * It walks depth first and stops at the first match. The walk carries the resolved paths of the
 * folders it is currently inside, so a symbolic link back to one of them is skipped, and it stops
 * descending past maximumDepth levels.
 */
#include "PresetFolderSearch.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    #include <climits>
    #include <cstdlib>
#endif

namespace mv::pluginCore
{
bool PresetFolderSearch::folderContainsPresets (const juce::File& folder, const juce::String& wildcard)
{
    // A wildcard such as "*.preset" becomes ".preset"; every star is removed, not only a leading
    // one.
    const auto extension = wildcard.removeCharacters ("*");
    juce::StringArray insideFolders;
    return containsPresets (folder, extension, 0, insideFolders);
}

juce::String PresetFolderSearch::resolvedPath (const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    char resolved[PATH_MAX];
    if (realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr)
        return juce::String::fromUTF8 (resolved);
#endif
    // When realpath fails, or on other platforms, the path comes back unresolved, so a loop
    // through a link is then stopped only by the depth limit.
    return folder.getFullPathName();
}

bool PresetFolderSearch::containsPresets (const juce::File& folder, const juce::String& extension, int depth, juce::StringArray& insideFolders)
{
    if (depth > maximumDepth || ! folder.isDirectory())
        return false;

    // A symbolic link back to a folder the search is inside would repeat it, and two such
    // links in one folder would double the work at every level.
    const auto path = resolvedPath (folder);
    if (insideFolders.contains (path))
        return false;

    insideFolders.add (path);
    const auto found = searchEntries (folder, extension, depth, insideFolders);
    // The path is removed on the way out, so only ancestors are excluded and a folder reached
    // again through a sibling is still searched.
    insideFolders.removeString (path);
    return found;
}

bool PresetFolderSearch::searchEntries (const juce::File& folder, const juce::String& extension, int depth, juce::StringArray& insideFolders)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();

        if (file.getFileName().endsWithIgnoreCase (extension))
            return true;

        if (entry.isDirectory() && containsPresets (file, extension, depth + 1, insideFolders))
            return true;
    }

    return false;
}
} // namespace mv::pluginCore
