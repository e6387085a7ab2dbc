/*
 * Polls the host window every 59 ms and tells listeners only about changes: foreground state
 * first, then, while in the foreground and on screen, a moved top-level window, and after a move
 * whether the editor's display scale is an even integer above 1.
 */
#include "PluginMoveDetector.h"

namespace mv::pluginCore
{
PluginMoveDetector::PluginMoveDetector (juce::Component& editorToWatch)
    : watched (&editorToWatch)
{
    // The first poll records the current state before anyone listens, so listeners hear only later
    // changes.
    tick();
    startTimer (tickIntervalMs);
}

PluginMoveDetector::~PluginMoveDetector()
{
    stopTimer();
}

juce::Component* PluginMoveDetector::findTopLevel()
{
    if (auto* cached = topLevel.getComponent())
        return cached;

    auto* c = watched.getComponent();
    if (c == nullptr)
        return nullptr;
    while (auto* parent = c->getParentComponent())
        c = parent;
    topLevel = c;
    return c;
}

void PluginMoveDetector::tick()
{
    const auto nowActive = isForeground();
    if (nowActive != active)
    {
        active = nowActive;
        listeners.call ([this] (Listener& l)
                        { l.foregroundChanged (*this, ! active); });
    }

    // In the background no position or scale is read; changes made meanwhile are reported on the
    // next foreground tick.
    if (! active)
        return;

    auto* window = findTopLevel();
    if (window == nullptr || window->getPeer() == nullptr)
        return;

    const auto position = window->localPointToGlobal (juce::Point<float>());
    if (position == lastPosition)
        return;

    lastPosition = position;
    listeners.call ([this] (Listener& l)
                    { l.editorMoved (*this); });

    auto* editor = watched.getComponent();
    if (editor == nullptr)
        return;

    const auto screenBounds = editor->localAreaToGlobal (editor->getLocalBounds());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);
    const auto scale = display != nullptr ? juce::Component::getApproximateScaleFactorForComponent (editor) * (float) display->scale
                                          : 0.0f;
    // Scale is component scale times display scale: 2.0 or 4.0 counts as even, 3.0 or 1.5 not.
    const auto nowEven = display != nullptr && scale > 1.0f && std::fmod (scale, 2.0f) == 0.0f;
    if (nowEven != evenScale)
    {
        evenScale = nowEven;
        listeners.call ([this] (Listener& l)
                        { l.scaleChanged (*this, evenScale); });
    }
}
} // namespace mv::pluginCore
