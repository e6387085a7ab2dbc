#pragma once

#include "PresetSaveChooser.h"

#include <memory>

namespace juce
{
class FileChooser;
}

namespace mv::pluginCore
{
/** The system's "save" dialog, asking before it overwrites a file. A name typed without the
    preset extension gets it, with a question of its own when that file exists. */
class NativePresetSaveChooser final : public PresetSaveChooser
{
public:
    NativePresetSaveChooser();
    /** Closes an open dialog; its callback is not called any more. */
    ~NativePresetSaveChooser() override;

    void chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& wildcard, Callback onChosen) override;

private:
    static void completeWithExtension (const juce::File& chosen, const juce::String& extension, const std::weak_ptr<bool>& stillAlive, const Callback& callback);

    std::unique_ptr<juce::FileChooser> chooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativePresetSaveChooser)
};
} // namespace mv::pluginCore
