#include "NativePresetSaveChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
NativePresetSaveChooser::NativePresetSaveChooser() = default;

NativePresetSaveChooser::~NativePresetSaveChooser()
{
    // A question still open about an existing file answers nobody once this is gone.
    *alive = false;
}

void NativePresetSaveChooser::chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& wildcard, Callback onChosen)
{
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, wildcard, true, false, nullptr);

    const auto flags = juce::FileBrowserComponent::saveMode
                       | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    // The dialog is owned here, so its callback cannot outlive this object.
    chooser->launchAsync (flags, [callback = std::move (onChosen), extension = wildcard.removeCharacters ("*"), stillAlive = std::weak_ptr<bool> (alive)] (const juce::FileChooser& fc)
                          { completeWithExtension (fc.getResult(), extension, stillAlive, callback); });
}

void NativePresetSaveChooser::completeWithExtension (const juce::File& chosen, const juce::String& extension, const std::weak_ptr<bool>& stillAlive, const Callback& callback)
{
    if (! callback)
        return;

    // Dialogs without a file-type filter (the framework's own, on desktops without a portal)
    // return the name as typed; without the extension the preset would never be listed.
    if (chosen == juce::File() || extension.isEmpty() || chosen.getFileName().endsWithIgnoreCase (extension))
    {
        callback (chosen);
        return;
    }

    const auto withExtension = chosen.getSiblingFile (chosen.getFileName() + extension);
    if (! withExtension.exists())
    {
        callback (withExtension);
        return;
    }

    // The dialog asked about the name as typed, not about the file that would be replaced.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (TRANS ("File already exists"))
                             .withMessage (TRANS ("There's already a file called: FLNM").replace ("FLNM", withExtension.getFullPathName())
                                           + "\n\n" + TRANS ("Are you sure you want to overwrite it?"))
                             .withButton (TRANS ("Overwrite"))
                             .withButton (TRANS ("Cancel"));

    juce::AlertWindow::showAsync (options, [stillAlive, callback, withExtension] (int result)
                                  {
                                      const auto owner = stillAlive.lock();
                                      if (owner != nullptr && *owner)
                                          callback (result == 1 ? withExtension : juce::File()); });
}
} // namespace mv::pluginCore
