#pragma once

#include "PresetSaveChooser.h"

namespace juce
{
class FileChooser;
}

namespace mv::pluginCore
{
/** The system's "save" dialog, asking before it overwrites a file. */
class NativePresetSaveChooser final : public PresetSaveChooser
{
public:
    NativePresetSaveChooser();
    /** Closes an open dialog; its callback is not called any more. */
    ~NativePresetSaveChooser() override;

    void chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& wildcard, Callback onChosen) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativePresetSaveChooser)
};
} // namespace mv::pluginCore
