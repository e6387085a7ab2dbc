#pragma once

#include "GenericComponentAnimator.h"

namespace mv::pluginCore
{
/** A component of type T whose animator watches the component itself. */
template <typename T>
class AnimatedComponent : public T,
                          public GenericComponentAnimator
{
public:
    template <typename... Args>
    explicit AnimatedComponent (Args&&... args) : T (std::forward<Args> (args)...)
    {
        animator.attachToComponent (this);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (AnimatedComponent)
};
} // namespace mv::pluginCore
