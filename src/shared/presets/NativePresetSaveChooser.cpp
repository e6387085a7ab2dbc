/*
 * Shows the platform's save dialog without blocking and passes the chosen file to the caller's
 * callback. The dialog object is kept as a member, so it stays open only while this object exists.
 */
#include "NativePresetSaveChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
NativePresetSaveChooser::NativePresetSaveChooser() = default;

NativePresetSaveChooser::~NativePresetSaveChooser() = default;

void NativePresetSaveChooser::chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& wildcard, Callback onChosen)
{
    // The arguments ask for the native dialog, with file packages not opened as folders and no
    // preview. Replacing the member drops any chooser left from an earlier call.
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, wildcard, true, false, nullptr);

    const auto flags = juce::FileBrowserComponent::saveMode
                       | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    // The dialog is owned here, so its callback cannot outlive this object.
    chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& fc)
                          {
                              if (callback)
                                  callback (fc.getResult()); });
}
} // namespace mv::pluginCore
