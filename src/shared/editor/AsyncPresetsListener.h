#pragma once

#include "presets/PresetsManager.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace mv::pluginCore
{
/** Hands the preset manager's news to interface code on the message thread.

    The manager may report a dirty change on the audio thread (automation). There this
    listener only raises an atomic flag; a timer on the message thread picks the flags up
    and calls the callbacks with the manager's state at that moment, so several changes
    between two ticks arrive as one call. Interface code therefore never runs on the audio
    thread and needs no real-time care of its own.

    Create and destroy it on the message thread; the manager must outlive it. Once the
    destructor has returned no callback follows, from any thread.
*/
class AsyncPresetsListener final : private PresetsManager::Listener,
                                   private juce::Timer
{
public:
    struct Callbacks
    {
        /** The manager's dirty flag changed; receives its current value. */
        std::function<void (bool isDirty)> dirtyChanged;
        /** A preset was loaded; receives the current preset file. */
        std::function<void (const juce::File& presetFile)> presetLoaded;
    };

    AsyncPresetsListener (PresetsManager& manager, Callbacks callbacks);
    ~AsyncPresetsListener() override;

    /** Calls the callbacks for what has happened since the last delivery: the dirty change
        first, then the load, as the manager tells them. Message thread only. */
    void deliverPending();

    /** How often the message thread looks at the flags: a display frame or two. */
    static constexpr int pollIntervalMs = 30;

private:
    void presetLoaded (PresetsManager& manager, const juce::File& file) override;
    void presetDirtyChanged (PresetsManager& manager, bool isDirty) override;
    void timerCallback() override;

    PresetsManager& presetsManager;
    const Callbacks callbacks;
    std::atomic<bool> dirtyPending{ false };
    std::atomic<bool> loadPending{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncPresetsListener)
};
} // namespace mv::pluginCore
