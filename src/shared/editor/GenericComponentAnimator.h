#pragma once

#include "ComponentMouseAnimator.h"

#include <optional>

namespace mv::pluginCore
{
/** Mix-in that gives a component its own mouse animator; drawing code finds it with a
    dynamic cast of the component. */
class GenericComponentAnimator
{
public:
    ComponentMouseAnimator animator;

    GenericComponentAnimator() = default;

    /** The hover level of a component that carries an animator, or nothing. */
    static std::optional<float> findHoverLevel (const juce::Component& component)
    {
        if (auto* animated = dynamic_cast<const GenericComponentAnimator*> (&component))
            return animated->animator.getHoverLevel();
        return std::nullopt;
    }

private:
    JUCE_DECLARE_NON_COPYABLE (GenericComponentAnimator)
};
} // namespace mv::pluginCore
