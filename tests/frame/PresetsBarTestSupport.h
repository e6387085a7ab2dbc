/*
 * Flattens a built popup menu into plain rows so that tests can compare a menu with expected
 * values. It also provides a fixture on top of PresetTest that writes preset files into the user,
 * factory and designer folders reported by the manager, makes a presets bar wired to that manager,
 * and records every folder the bar asks to reveal. flattenMenu walks the menu depth-first, so a
 * submenu row is followed directly by its children at one more depth. The find and currentName
 * helpers read results back by display text and by file name.
 */
#pragma once

#include "PresetTestSupport.h"
#include "editor/PresetsBar.h"

namespace oryn::test
{
/** One item of a built menu, flattened: depth 0 for the top level. */
struct MenuItemInfo
{
    int id = 0;
    juce::String text;
    bool enabled = false;
    bool ticked = false;
    bool isSectionHeader = false;
    bool isSubMenu = false;
    bool isSeparator = false;
    int depth = 0;
};

// Pushes each item before recursing into its submenu, so order is depth-first. For example, a
// "Pads" submenu holding two presets yields Pads at depth 0, then "Pad 2" and "Pad 10" at depth 1,
// then the next top-level row.
inline void flattenMenu (const juce::PopupMenu& menu, int depth, std::vector<MenuItemInfo>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuItemInfo info;
        info.id = item.itemID;
        info.text = item.text;
        info.enabled = item.isEnabled;
        info.ticked = item.isTicked;
        info.isSectionHeader = item.isSectionHeader;
        info.isSubMenu = item.subMenu != nullptr;
        info.isSeparator = item.isSeparator;
        info.depth = depth;
        out.push_back (info);
        if (item.subMenu != nullptr)
            flattenMenu (*item.subMenu, depth + 1, out);
    }
}

// Top-level rows get depth 0.
inline std::vector<MenuItemInfo> flattenMenu (const juce::PopupMenu& menu)
{
    std::vector<MenuItemInfo> out;
    flattenMenu (menu, 0, out);
    return out;
}

/** The fixture: fresh preset folders, a processor, and helpers that fill the folders. */
class PresetsBarTest : public PresetTest
{
protected:
    juce::File userFolder() { return manager().getUserFolder(); }
    juce::File factoryFolder() { return manager().getFactoryFolder(); }
    juce::File designerFolder() { return manager().getDesignerFolder(); }

    /** A preset file whose "size" value is the given number, so loads change something. */
    static juce::File writePreset (const juce::File& file, float size = 73.0f)
    {
        // The preset sets only the size parameter, so loading the file moves size to that number
        // and a test can tell whether a load happened.
        return writeText (file, presetText ({ { OrynParamIDs::size, juce::String (size) } }));
    }

    // The extension is appended, so callers pass names without it. Relative paths may include
    // sub-folders such as "Pads/Pad 10".
    juce::File user (const juce::String& relativePath) { return userFolder().getChildFile (relativePath + ".mvpreset"); }
    juce::File factory (const juce::String& relativePath) { return factoryFolder().getChildFile (relativePath + ".mvpreset"); }
    juce::File designer (const juce::String& relativePath) { return designerFolder().getChildFile (relativePath + ".mvpreset"); }

    std::unique_ptr<mv::pluginCore::PresetsBar> makeBar()
    {
        // The revealer is replaced with one that records into revealed, so "Show presets
        // location..." can be checked without opening anything. The lambda captures this, so the
        // bar is used only within the fixture's lifetime.
        auto bar = std::make_unique<mv::pluginCore::PresetsBar> (manager());
        bar->setFolderRevealer ([this] (const juce::File& folder)
                                { revealed.push_back (folder); });
        return bar;
    }

    /** The item with this text at any depth, or nullptr. */
    static const MenuItemInfo* find (const std::vector<MenuItemInfo>& items, const juce::String& text)
    {
        // Returns the first match in flattened order, so the same text at two depths yields the
        // earlier row. The pointer points into items and is valid only while that vector lives.
        for (const auto& item : items)
            if (item.text == text)
                return &item;
        return nullptr;
    }

    // Empty when no preset file is current.
    juce::String currentName() { return manager().getCurrentPresetFile().getFileNameWithoutExtension(); }

    // Folders passed to the revealer, in call order.
    std::vector<juce::File> revealed;
};
} // namespace oryn::test
