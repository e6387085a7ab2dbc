#include "PresetsManager.h"

#include "NativePresetSaveChooser.h"
#include "PresetFileReader.h"
#include "PresetFileWriter.h"

namespace mv::pluginCore
{
PresetsManager::PresetsManager (StateXmlSource& source, const PresetLocations& presetLocations)
    : stateSource (source), locations (presetLocations), lastSaveFolder (presetLocations.userFolder)
{
}

PresetsManager::~PresetsManager() = default;

void PresetsManager::addListener (Listener* listener)
{
    listeners.add (listener);
}

void PresetsManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void PresetsManager::notifyDirtyChanged (bool isDirty)
{
    listeners.call ([this, isDirty] (Listener& l)
                    { l.presetDirtyChanged (*this, isDirty); });
}

void PresetsManager::markDirty()
{
    // The plain load first spares automation a read-modify-write on every change.
    if (dirty.load() || dirty.exchange (true))
        return;

    notifyDirtyChanged (true);
}

void PresetsManager::setDirty (bool shouldBeDirty)
{
    if (dirty.exchange (shouldBeDirty) == shouldBeDirty)
        return;

    notifyDirtyChanged (shouldBeDirty);
}

void PresetsManager::loadPreset (const juce::File& fileToLoad)
{
    // A copy: the caller may pass the current preset, which changes below.
    const auto file = fileToLoad;
    const auto xml = PresetFileReader::read (file);
    if (xml == nullptr)
        return;

    currentPresetFile = file;

    // A foreign root applies nothing, but the file still becomes the current preset.
    stateSource.setStateFromXml (*xml, false);

    setDirty (false);
    listeners.call ([this, &file] (Listener& l)
                    { l.presetLoaded (*this, file); });
}

void PresetsManager::savePreset (const juce::File& file, bool loadAfterSaving)
{
    currentPresetFile = file;

    // A failed write goes unnoticed on purpose: the preset bar has nowhere to show it.
    if (const auto xml = stateSource.createStateXml (false))
        (void) PresetFileWriter::write (*xml, file);

    if (loadAfterSaving)
        loadPreset (file);
    else
        setDirty (false);
}

juce::File PresetsManager::getSaveAsStartFolder() const
{
    return lastSaveFolder.isDirectory() ? lastSaveFolder : locations.userFolder;
}

void PresetsManager::savePresetAs (bool loadAfterSaving)
{
    if (saveChooser == nullptr)
        saveChooser = std::make_unique<NativePresetSaveChooser>();

    // The chooser is owned here and dies with the manager, so the callback cannot outlive it.
    saveChooser->chooseFile (saveDialogTitle, getSaveAsStartFolder(), getWildcard(), [this, loadAfterSaving] (const juce::File& chosenFile)
                             { saveChosenFile (chosenFile, loadAfterSaving); });
}

void PresetsManager::setSaveChooser (std::unique_ptr<PresetSaveChooser> chooser)
{
    saveChooser = std::move (chooser);
}

void PresetsManager::saveChosenFile (const juce::File& chosenFile, bool loadAfterSaving)
{
    if (chosenFile == juce::File())
        return;

    if (chosenFile.isAChildOf (locations.userFolder))
        lastSaveFolder = chosenFile.getParentDirectory();

    savePreset (chosenFile, loadAfterSaving);
}
} // namespace mv::pluginCore
