/*
 * Stores the current preset in a host state as a category plus a path relative to that category's
 * folder. It restores the preset from that form, or from an older attribute that held a full path.
 * read runs before the processor applies the state's values and restoreDirtyFlag runs after,
 * because applying values marks the preset dirty through the parameter listeners.
 */
#include "PresetReference.h"

#include "PresetFolders.h"

namespace mv::pluginCore
{
namespace
{
    const juce::XmlElement* findReferenceElement (const juce::XmlElement& root)
    {
        // Tags are matched ignoring case, and the first matching child wins.
        for (auto* child : root.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (PresetReference::elementTag))
                return child;
        return nullptr;
    }

    juce::File folderForCategory (const juce::String& category, const PresetsManager& manager)
    {
        if (category == PresetReference::factoryCategory)
            return manager.getFactoryFolder();
        if (category == PresetReference::userCategory)
            return manager.getUserFolder();
        if (category == PresetReference::designerCategory)
            return manager.getDesignerFolder();
        return {};
    }
} // namespace

void PresetReference::write (juce::XmlElement& root, const PresetsManager& manager)
{
    const auto& file = manager.getCurrentPresetFile();
    if (file.getFullPathName().isEmpty())
        return;

    auto* element = root.createNewChildElement (elementTag);

    // The folders are checked in this order, so a file lying inside two of them is stored under
    // the first.
    const std::pair<const char*, juce::File> categories[] = {
        { factoryCategory, manager.getFactoryFolder() },
        { userCategory, manager.getUserFolder() },
        { designerCategory, manager.getDesignerFolder() },
    };

    juce::String relativePath;

    for (const auto& [category, folder] : categories)
    {
        if (folder != juce::File() && file.isAChildOf (folder))
        {
            element->setAttribute (rootAttribute, category);
            // Backslashes become slashes, so a state saved on Windows reads back on other systems.
            relativePath = file.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
            break;
        }
    }

    // When no folder contains the file, the element still gets an empty path and no root
    // attribute, which read treats as naming no category.
    element->setAttribute (pathAttribute, relativePath);
    element->setAttribute (dirtyAttribute, manager.isDirty() ? "1" : "0");
}

bool PresetReference::read (const juce::XmlElement& root, PresetsManager& manager)
{
    if (const auto* element = findReferenceElement (root))
    {
        // A reference naming no category, or leading out of its folder, leaves the
        // current preset as it was.
        const auto folder = folderForCategory (element->getStringAttribute (rootAttribute), manager);

        if (folder != juce::File())
        {
            const auto path = element->getStringAttribute (pathAttribute).replaceCharacter ('\\', '/');
            const auto file = folder.getChildFile (path);

            // getChildFile resolves "..", so a path such as "../x" lands outside the folder and is
            // refused.
            if (file.isAChildOf (folder))
                manager.setCurrentPresetFile (file);
        }

        // This returns true even when no file was set, so the stored dirty flag is still restored.
        return true;
    }

    const auto olderPath = root.getStringAttribute (olderAttribute);
    if (olderPath.isNotEmpty())
    {
        const auto file = resolveOlderPath (olderPath, manager.getMakerName());
        if (file != juce::File())
            manager.loadPreset (file);
    }

    // This returns false because an older full-path reference carries no dirty flag to restore.
    return false;
}

void PresetReference::restoreDirtyFlag (const juce::XmlElement& root, PresetsManager& manager)
{
    if (const auto* element = findReferenceElement (root))
        manager.setDirty (element->getBoolAttribute (dirtyAttribute, false));
}

juce::File PresetReference::resolveOlderPath (const juce::String& storedPath, const juce::String& makerName)
{
    auto path = storedPath.replaceCharacter ('\\', '/');

    if (makerName.isNotEmpty())
    {
        const auto commonMarker = windowsCommonFolder + makerName + "/";
        const auto userMarker = windowsUserFolder + makerName + "/";

        // For example, "C:/ProgramData/Maker/Product/Presets/a.xml" with maker "Maker" becomes
        // Product/Presets/a.xml below this system's common Maker folder, which the getter creates
        // if needed.
        if (path.contains (commonMarker))
            return PresetFolders::getCommonMakerFolder (makerName).getChildFile (path.fromFirstOccurrenceOf (commonMarker, false, false));

        if (path.contains (userMarker))
            return PresetFolders::getUserMakerFolder (makerName).getChildFile (path.fromFirstOccurrenceOf (userMarker, false, false));
    }

    // Only an absolute path names a file; a relative one would depend on the host's
    // working folder.
    if (path.startsWithChar ('~') || path.startsWithChar ('/'))
        return juce::File (path);

    return {};
}
} // namespace mv::pluginCore
