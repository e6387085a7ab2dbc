#include "AsyncPresetsListener.h"

namespace mv::pluginCore
{
AsyncPresetsListener::AsyncPresetsListener (PresetsManager& manager, Callbacks callbacksToUse)
    : presetsManager (manager), callbacks (std::move (callbacksToUse))
{
    presetsManager.addListener (this);
    startTimer (pollIntervalMs);
}

AsyncPresetsListener::~AsyncPresetsListener()
{
    // Waits for walks on other threads, so nothing touches the flags once this returns.
    presetsManager.removeListener (this);
    stopTimer();
}

void AsyncPresetsListener::presetLoaded (PresetsManager&, const juce::File&)
{
    loadPending.store (true);
}

void AsyncPresetsListener::presetDirtyChanged (PresetsManager&, bool)
{
    // Possibly the audio thread: a lock-free store and nothing else.
    dirtyPending.store (true);
}

void AsyncPresetsListener::timerCallback()
{
    deliverPending();
}

void AsyncPresetsListener::deliverPending()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (dirtyPending.exchange (false) && callbacks.dirtyChanged)
        callbacks.dirtyChanged (presetsManager.isDirty());

    if (loadPending.exchange (false) && callbacks.presetLoaded)
        callbacks.presetLoaded (presetsManager.getCurrentPresetFile());
}
} // namespace mv::pluginCore
