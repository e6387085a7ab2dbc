#pragma once

#include "ConcurrentListenerList.h"
#include "PresetLocations.h"
#include "PresetSaveChooser.h"
#include "StateXmlSource.h"

namespace mv::pluginCore
{
/** Loads and saves preset files, tracks the current preset and whether it has unsaved
    changes, and tells listeners about both. */
class PresetsManager
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetLoaded (PresetsManager& manager, const juce::File& file) = 0;
        /** May arrive on the audio thread (automation): do only non-blocking work here.
            Interface code listens through an AsyncPresetsListener instead. */
        virtual void presetDirtyChanged (PresetsManager& manager, bool isDirty) = 0;
    };

    PresetsManager (StateXmlSource& stateSource, const PresetLocations& locations);
    ~PresetsManager();

    /** Register and unregister; not on the audio thread. Once removeListener returns the
        listener is not called again, so it may be destroyed. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Applies the preset in the file. A missing or malformed file changes nothing. */
    void loadPreset (const juce::File& file);

    /** Writes the current parameters to the file and makes it the current preset. */
    void savePreset (const juce::File& file, bool loadAfterSaving);

    /** Asks for a file with the save chooser (the system's dialog unless replaced), then
        saves to it. Returns at once. */
    void savePresetAs (bool loadAfterSaving);

    /** Replaces the chooser Save as asks; nullptr returns to the system's dialog. */
    void setSaveChooser (std::unique_ptr<PresetSaveChooser> chooser);

    /** What Save as does with the file its dialog returned (empty when cancelled). */
    void saveChosenFile (const juce::File& chosenFile, bool loadAfterSaving);

    /** Where the next Save as dialog opens. */
    juce::File getSaveAsStartFolder() const;
    const juce::File& getLastSaveFolder() const noexcept { return lastSaveFolder; }

    /** Called for every parameter change, on whichever thread made it. Never blocks. */
    void markDirty();

    /** Sets the flag and notifies only when it changes. */
    void setDirty (bool shouldBeDirty);
    bool isDirty() const noexcept { return dirty.load(); }

    const juce::File& getCurrentPresetFile() const noexcept { return currentPresetFile; }
    /** Changes the current preset without reading it or notifying anyone. */
    void setCurrentPresetFile (const juce::File& file) { currentPresetFile = file; }

    const juce::File& getFactoryFolder() const noexcept { return locations.factoryFolder; }
    const juce::File& getUserFolder() const noexcept { return locations.userFolder; }
    const juce::File& getDesignerFolder() const noexcept { return locations.designerFolder; }
    const juce::File& getInitPresetFile() const noexcept { return locations.initPresetFile; }
    const juce::String& getExtension() const noexcept { return locations.extension; }
    const juce::String& getMakerName() const noexcept { return locations.makerName; }

    /** "*" followed by the extension. */
    juce::String getWildcard() const { return "*" + locations.extension; }

    StateXmlSource& getStateSource() const noexcept { return stateSource; }

    static constexpr const char* saveDialogTitle = "save...";

private:
    void notifyDirtyChanged (bool isDirty);

    ConcurrentListenerList<Listener> listeners;
    StateXmlSource& stateSource;
    PresetLocations locations;
    juce::File currentPresetFile;
    std::atomic<bool> dirty{ false };
    juce::File lastSaveFolder;
    // Last, so that an open dialog goes before anything its callback uses.
    std::unique_ptr<PresetSaveChooser> saveChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsManager)
};
} // namespace mv::pluginCore
