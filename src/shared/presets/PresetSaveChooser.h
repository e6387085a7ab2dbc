#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace mv::pluginCore
{
/** Asks the user where to save a preset. The preset model stays free of interface code;
    the system's dialog lives in NativePresetSaveChooser. */
class PresetSaveChooser
{
public:
    /** Receives the chosen file, or an empty file when the user cancelled. */
    using Callback = std::function<void (const juce::File& chosenFile)>;

    virtual ~PresetSaveChooser() = default;

    /** Returns at once; the callback follows on the message thread, unless the chooser is
        destroyed first. */
    virtual void chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& wildcard, Callback onChosen) = 0;
};
} // namespace mv::pluginCore
