/*
 * Tells the look and feel how the pointer relates to a control. Enabled state is checked up the
 * whole parent chain, hover comes from the component animator when it tracks the component, and
 * the drop-shadow offset follows enabled, hover, press and modifier state. drawSoftShadow combines
 * that offset with the fixed radius.
 */
#include "PointerState.h"

#include "GenericComponentAnimator.h"

namespace mv::pluginCore
{
bool PointerState::isEnabledWithParents (const juce::Component& component)
{
    // Walks from the component up to the top-level parent; one disabled ancestor is enough to
    // return false.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

bool PointerState::isHovered (const juce::Component& component)
{
    return isEnabledWithParents (component) && component.isMouseOverOrDragging (true);
}

float PointerState::getHoverLevel (const juce::Component& component)
{
    // The animator's level takes precedence, so hover fades show as values between 0 and 1 instead
    // of a jump.
    if (auto level = GenericComponentAnimator::findHoverLevel (component))
        return *level;
    return isHovered (component) ? 1.0f : 0.0f;
}

juce::Point<int> PointerState::shadowOffsetFor (bool enabled, bool mouseOver, bool mouseDown, juce::ModifierKeys modifiers)
{
    // Disabled gives (0, 0), the same flat offset as a press.
    if (! enabled)
        return {};

    // A menu click or the reset combination does not press the control: it stays at rest.
    const auto resetCombination = modifiers.isCtrlDown() && modifiers.isAltDown() && modifiers.isCommandDown();
    // For example, an enabled control with no pointer over it, or a right-click on it, rests at
    // (1, 1).
    if (modifiers.isPopupMenu() || resetCombination || ! (mouseOver || mouseDown))
        return { 1, 1 };

    // Pressed lies flat at (0, 0); hovered but not pressed lifts to (1, 2).
    return mouseDown ? juce::Point<int>{ 0, 0 } : juce::Point<int>{ 1, 2 };
}

juce::Point<int> PointerState::getShadowOffset (const juce::Component& component)
{
    // The true arguments count the mouse over or pressed on any child as being on the control.
    return shadowOffsetFor (isEnabledWithParents (component),
                            component.isMouseOver (true),
                            component.isMouseButtonDown (true),
                            juce::ModifierKeys::currentModifiers);
}

void PointerState::drawSoftShadow (juce::Graphics& g, const juce::Component& component, const juce::Path& shape, float alpha)
{
    const juce::DropShadow shadow (juce::Colours::black.withAlpha (alpha), shadowRadius, getShadowOffset (component));
    shadow.drawForPath (g, shape);
}
} // namespace mv::pluginCore
