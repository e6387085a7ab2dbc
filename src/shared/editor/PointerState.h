#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** How the pointer relates to a control, as the look and feel draws it: enabled state,
    hover level and the offset of the soft drop shadow (lifted when hovered, flat when
    pressed). */
struct PointerState
{
    /** True only when the component and all its parents are enabled. */
    static bool isEnabledWithParents (const juce::Component& component);

    /** Enabled, and the mouse is over or dragging it (children included). */
    static bool isHovered (const juce::Component& component);

    /** 0 … 1: the animator's level for animated components, else 1 when hovered, else 0. */
    static float getHoverLevel (const juce::Component& component);

    /** The shadow offset for a control in the given pointer situation. */
    static juce::Point<int> shadowOffsetFor (bool enabled, bool mouseOver, bool mouseDown, juce::ModifierKeys modifiers);

    /** The shadow offset for a control under the current mouse and modifier keys. */
    static juce::Point<int> getShadowOffset (const juce::Component& component);

    /** The soft shadow under a shape: black at the given alpha, radius 1, the pointer offset. */
    static void drawSoftShadow (juce::Graphics& g, const juce::Component& component, const juce::Path& shape, float alpha = defaultShadowAlpha);

    static constexpr float defaultShadowAlpha = 0.2f;
    static constexpr int shadowRadius = 1;
};
} // namespace mv::pluginCore
