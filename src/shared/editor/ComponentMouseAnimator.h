#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace mv::pluginCore
{
/** Times the mouse and visibility events of one component so that its drawing can fade.

    Each event restarts its own counter; a timer adds the step to every counter and repaints
    the target until every counter has run past its duration, then stops. An idle animator
    costs nothing. */
class ComponentMouseAnimator : public juce::Timer,
                               public juce::MouseListener,
                               public juce::ComponentListener
{
public:
    /** The events that are timed, in the order of the counters. */
    enum Event
    {
        start = 0,
        enter,
        exit,
        down,
        up,
        shown,
        numEvents
    };

    /** The last event, or idle when nothing is animating. */
    enum State
    {
        idle = 0,
        entering,
        exiting,
        pressed,
        released,
        becameVisible
    };

    ComponentMouseAnimator() = default;
    ~ComponentMouseAnimator() override;

    /** Listens to the new target (and its children), forgetting the previous one. */
    void attachToComponent (juce::Component* newTarget);
    void attachToComponent (juce::Component& newTarget) { attachToComponent (&newTarget); }
    juce::Component* getTarget() const noexcept { return target.getComponent(); }

    void setStepMs (int newStepMs) noexcept { stepMs = juce::jmax (1, newStepMs); }
    int getStepMs() const noexcept { return stepMs; }

    void setDuration (Event event, int durationMs) noexcept { durations[(size_t) event] = durationMs; }
    int getDuration (Event event) const noexcept { return durations[(size_t) event]; }
    void setCounter (Event event, int elapsedMs) noexcept { counters[(size_t) event] = elapsedMs; }
    int getCounter (Event event) const noexcept { return counters[(size_t) event]; }

    /** Sets the durations of every event but the start, and their counters, so that nothing
        animates before the first event. */
    void setFadeDurations (int durationMs) noexcept;

    int getState() const noexcept { return state; }
    bool isHovered() const noexcept { return hovered; }

    /** 0 … 1: how far the target is faded towards its hovered look; 0 when it or a parent
        is disabled. */
    float getHoverLevel() const;

    void timerCallback() override;
    virtual void repaintTarget();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void componentVisibilityChanged (juce::Component&) override;

    static constexpr int defaultStepMs = 40;

private:
    void startEvent (Event event, State newState);
    void detach();

    juce::Component::SafePointer<juce::Component> target;
    int stepMs = defaultStepMs;
    std::array<int, numEvents> counters{};
    std::array<int, numEvents> durations{};
    int state = idle;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentMouseAnimator)
};
} // namespace mv::pluginCore
