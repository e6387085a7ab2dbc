#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** Screen-reader view of a button. A toggling one is a toggle with its checked state and,
    as its value, the display text of the parameter it drives (the enclosing
    PluginToggleControl's), or "On"/"Off" when it drives none. */
class ParameterButtonAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    explicit ParameterButtonAccessibilityHandler (juce::Button& buttonToWrap);

    juce::AccessibleState getCurrentState() const override;
    juce::String getTitle() const override;

private:
    class ValueInterface;

    juce::Button& button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterButtonAccessibilityHandler)
};
} // namespace mv::pluginCore
