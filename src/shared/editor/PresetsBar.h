#pragma once

#include "AsyncPresetsListener.h"
#include "SharedColourIds.h"
#include "presets/PresetListing.h"
#include "presets/PresetsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace mv::pluginCore
{
/** The preset strip of the header: a name button that shows the current preset (with "*"
    when it has unsaved changes) and opens the preset menu, and two arrows that step through
    the presets of the last built menu.

    Message thread only. The manager's news arrive through an AsyncPresetsListener, so a
    dirty mark set by automation on the audio thread reaches the name on the message thread.
*/
class PresetsBar : public juce::Component,
                   private juce::Button::Listener,
                   private juce::AsyncUpdater
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::presetsBar::background
    };

    /** A look and feel may implement this to lay out the bar's buttons itself. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;
        virtual void positionPresetsBarComponents (PresetsBar& bar, juce::Button& nameButton, juce::Button& previousButton, juce::Button& nextButton) = 0;
    };

    enum MenuItemIds
    {
        saveItemId = 1,
        saveAsItemId = 2,
        initItemId = 3,
        showLocationItemId = 4,
        firstPresetItemIdValue = 5
    };

    explicit PresetsBar (PresetsManager& manager);
    ~PresetsBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;

    /** Rebuilds the menu and the arrows' list from the disk. */
    void rebuildMenu();

    /** What choosing a menu item does; 0 or less (menu dismissed) does nothing. */
    void menuItemChosen (int result);

    /** Loads the preset step places away in the last built list, wrapping at both ends;
        from a preset that is not in the list, loads the first entry. */
    void stepPreset (int step);

    /** Shows the current preset's name (with "*" when dirty) on the name button. */
    void refreshName();

    /** Hands over what the manager reported and refreshes the name now (tests). */
    void deliverPendingUpdates();

    /** Replaces what "Show presets location..." does with the user folder (tests, or hosts
        where launching a file manager is unwelcome). An empty function restores the default. */
    using FolderRevealer = std::function<void (const juce::File& folder)>;
    void setFolderRevealer (FolderRevealer revealer);

    const juce::PopupMenu& getMenu() const noexcept { return menu; }
    const juce::StringArray& getPresetFiles() const noexcept { return presetFiles; }
    int getFirstPresetItemId() const noexcept { return firstPresetItemId; }

    juce::TextButton& getNameButton() noexcept { return nameButton; }
    juce::DrawableButton& getPreviousButton() noexcept { return previousButton; }
    juce::DrawableButton& getNextButton() noexcept { return nextButton; }

    /** Whether Save may overwrite the current preset: an existing, writable file inside the
        user folder. */
    bool canSaveCurrentPreset() const;

    /** The name button's text before any preset is current. */
    static constexpr const char* noPresetText = "Presets...";
    static constexpr const char* dirtyMark = "*";

    // The arrow shades: the bar colour overlaid with its contrast at these opacities.
    static constexpr float arrowNormalContrast = 0.3f;
    static constexpr float arrowOverContrast = 0.5f;
    static constexpr float arrowDownContrast = 0.7f;

    /** The menu's item height, relative to the name button's height. */
    static constexpr float menuItemHeightFactor = 0.7f;

    /** The right-pointing chevron of the arrows, in its own units (about 9 × 16.5). */
    static juce::Path createChevron();

private:
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    void showMenu();
    void addPresetItems (juce::PopupMenu& target, const std::vector<PresetListing::Entry>& entries, int& nextItemId);
    void loadPresetAt (int index);
    void updateArrowImages();
    bool isInitPresetAvailable() const;

    PresetsManager& presetsManager;
    juce::TextButton nameButton{ noPresetText };
    juce::PopupMenu menu;
    juce::StringArray presetFiles;
    int firstPresetItemId = firstPresetItemIdValue;
    juce::DrawableButton previousButton{ {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton nextButton{ {}, juce::DrawableButton::ImageFitted };
    FolderRevealer folderRevealer;
    // Last: its callbacks use everything above, and it stops them before the rest goes.
    std::unique_ptr<AsyncPresetsListener> presetNews;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetsBar)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsBar)
};
} // namespace mv::pluginCore
