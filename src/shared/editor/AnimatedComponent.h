#pragma once

// Placeholder until the animator lands from the editor branch; replaced at merge.
#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
class ComponentMouseAnimator
{
public:
    void attachToComponent (juce::Component& c) { target = &c; }
    void setFadeDurations (int ms) { fadeMs = ms; }

private:
    juce::Component::SafePointer<juce::Component> target;
    int fadeMs = 0;
};

class GenericComponentAnimator
{
public:
    ComponentMouseAnimator animator;
};

template <typename ComponentType>
class AnimatedComponent : public ComponentType,
                          public GenericComponentAnimator
{
public:
    using ComponentType::ComponentType;
};
} // namespace mv::pluginCore
