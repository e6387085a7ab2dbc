/*
 * Turns hover, press, release and visibility events on a target component into timed fades. Each
 * event resets its own counter, and a timer advances every counter by stepMs and repaints the
 * target. getHoverLevel reads the enter and exit counters as a level from 0 to 1.
 * attachToComponent starts listening, and detach removes both listeners again.
 */
#include "ComponentMouseAnimator.h"

#include "PointerState.h"

namespace mv::pluginCore
{
ComponentMouseAnimator::~ComponentMouseAnimator()
{
    if (hovered)
        startEvent (exit, exiting);
    stopTimer();
    // Removes this object from the target's mouse and component listeners before it is destroyed.
    detach();
}

void ComponentMouseAnimator::detach()
{
    if (auto* previous = target.getComponent())
    {
        previous->removeMouseListener (this);
        previous->removeComponentListener (this);
    }
    target = nullptr;
}

void ComponentMouseAnimator::attachToComponent (juce::Component* newTarget)
{
    stopTimer();
    detach();
    target = newTarget;

    if (newTarget != nullptr)
    {
        // Passing true also delivers mouse events from the target's children, such as a slider's
        // text box.
        newTarget->addMouseListener (this, true);
        newTarget->addComponentListener (this);
    }
}

void ComponentMouseAnimator::setFadeDurations (int durationMs) noexcept
{
    for (auto e : { enter, exit, down, up, shown })
    {
        setDuration (e, durationMs);
        setCounter (e, durationMs);
    }
}

// An event that would enter the state already held is ignored. Otherwise its counter restarts at 0
// and the timer runs.
void ComponentMouseAnimator::startEvent (Event event, State newState)
{
    if (state == newState)
        return;

    counters[(size_t) event] = 0;
    state = newState;
    startTimer (stepMs);
}

// A disabled target or parent reads 0. While a fade is running, an unfinished enter rises as
// counter / duration and an unfinished exit falls as 1 minus that: an exit of 150 ms with counter
// 60 gives 1 - 0.4 = 0.6. Otherwise the level is 1 while hovered and 0 when not.
float ComponentMouseAnimator::getHoverLevel() const
{
    if (auto* t = target.getComponent())
        if (! PointerState::isEnabledWithParents (*t))
            return 0.0f;

    if (state != idle)
    {
        const auto fraction = [this] (Event e)
        {
            const auto duration = durations[(size_t) e];
            // A duration of zero or less counts as finished, which avoids dividing by zero.
            return duration > 0 ? (float) counters[(size_t) e] / (float) duration : 1.0f;
        };

        const auto entered = fraction (enter);
        if (entered < 1.0f)
            return entered;

        const auto left = fraction (exit);
        if (left < 1.0f)
            return 1.0f - left;
    }

    return hovered ? 1.0f : 0.0f;
}

// Every counter advances, not only the running event's. The timer stops only once all of them have
// reached their durations, and the target repaints on each tick, including the last.
void ComponentMouseAnimator::timerCallback()
{
    bool allDone = true;
    for (size_t i = 0; i < counters.size(); ++i)
    {
        counters[i] += stepMs;
        allDone = allDone && counters[i] >= durations[i];
    }

    if (allDone && state != idle)
    {
        state = idle;
        stopTimer();
    }

    repaintTarget();
}

void ComponentMouseAnimator::repaintTarget()
{
    if (auto* t = target.getComponent())
        t->repaint();
}

void ComponentMouseAnimator::mouseEnter (const juce::MouseEvent&)
{
    // A repeated enter does not restart the fade.
    if (hovered)
        return;
    hovered = true;
    startEvent (enter, entering);
}

void ComponentMouseAnimator::mouseExit (const juce::MouseEvent&)
{
    auto* t = target.getComponent();
    // Moving onto a child of the target (its text box) is not leaving it.
    if (t == nullptr || t->isMouseOverOrDragging (true) || ! hovered)
        return;
    hovered = false;
    startEvent (exit, exiting);
}

void ComponentMouseAnimator::mouseDown (const juce::MouseEvent&)
{
    startEvent (down, pressed);
}

void ComponentMouseAnimator::mouseUp (const juce::MouseEvent&)
{
    startEvent (up, released);
}

void ComponentMouseAnimator::componentVisibilityChanged (juce::Component& component)
{
    // Only becoming visible starts an event; hiding does nothing.
    if (component.isVisible())
        startEvent (shown, becameVisible);
}
} // namespace mv::pluginCore
