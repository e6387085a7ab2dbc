#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** Watches the host window around an editor by polling: whether the host is the foreground
    application, whether its window moved, and whether the display scale is an even integer.
    Listeners hear only changes. Polling keeps the editor independent of every host's
    window system. */
class PluginMoveDetector : private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void editorMoved (PluginMoveDetector& detector) = 0;
        virtual void foregroundChanged (PluginMoveDetector& detector, bool inBackground) = 0;
        virtual void scaleChanged (PluginMoveDetector& detector, bool evenScale) = 0;
    };

    /** Ticks once at once (nobody listens yet), then every tickIntervalMs. */
    explicit PluginMoveDetector (juce::Component& editorToWatch);
    ~PluginMoveDetector() override;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    bool isActive() const noexcept { return active; }
    bool isEvenScale() const noexcept { return evenScale; }

    /** One poll; the timer calls it. */
    void tick();

    /** How the foreground state is read; tests replace it. */
    std::function<bool()> isForeground = []
    { return juce::Process::isForegroundProcess(); };

    static constexpr int tickIntervalMs = 59;

private:
    void timerCallback() override { tick(); }
    juce::Component* findTopLevel();

    juce::ListenerList<Listener> listeners;
    juce::Component::SafePointer<juce::Component> watched;
    juce::Component::SafePointer<juce::Component> topLevel;
    juce::Point<float> lastPosition;
    bool active = false;
    bool evenScale = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginMoveDetector)
};
} // namespace mv::pluginCore
