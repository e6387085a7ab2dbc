/*
 * Builds the accessibility handler for parameter buttons. The role is chosen once, at
 * construction, from whether clicking toggles the state. The press and toggle actions both trigger
 * a click. A read-only value interface reports the enclosing toggle control's parameter text, or
 * On/Off when there is none.
 */
#include "ParameterButtonAccessibilityHandler.h"

#include "PluginToggleControl.h"

namespace mv::pluginCore
{
class ParameterButtonAccessibilityHandler::ValueInterface : public juce::AccessibilityTextValueInterface
{
public:
    explicit ValueInterface (juce::Button& b) : button (b) {}

    bool isReadOnly() const override { return true; }
    // Screen readers cannot set the value directly; changes only happen through the click actions.
    void setValueAsString (const juce::String&) override {}

    juce::String getCurrentValueAsString() const override
    {
        // The nearest enclosing PluginToggleControl supplies the text only when it has a
        // parameter; otherwise the button's own toggle state is reported.
        if (auto* control = button.findParentComponentOfClass<PluginToggleControl>())
            if (auto* parameter = control->getParameter())
                return parameter->getCurrentValueAsText();

        return button.getToggleState() ? TRANS ("On") : TRANS ("Off");
    }

private:
    juce::Button& button;
};

static juce::AccessibilityActions makeActions (juce::Button& button)
{
    const auto click = [&button]
    { button.triggerClick(); };
    return juce::AccessibilityActions()
        .addAction (juce::AccessibilityActionType::press, click)
        .addAction (juce::AccessibilityActionType::toggle, click);
}

ParameterButtonAccessibilityHandler::ParameterButtonAccessibilityHandler (juce::Button& buttonToWrap)
    : juce::AccessibilityHandler (buttonToWrap,
                                  buttonToWrap.getClickingTogglesState() ? juce::AccessibilityRole::toggleButton : juce::AccessibilityRole::button,
                                  makeActions (buttonToWrap),
                                  juce::AccessibilityHandler::Interfaces{ std::make_unique<ValueInterface> (buttonToWrap) }),
      button (buttonToWrap)
{
}

juce::AccessibleState ParameterButtonAccessibilityHandler::getCurrentState() const
{
    auto state = juce::AccessibilityHandler::getCurrentState();
    // Non-toggling buttons keep the base state, without the checkable flag.
    if (! button.getClickingTogglesState())
        return state;

    state = state.withCheckable();
    return button.getToggleState() ? state.withChecked() : state;
}

juce::String ParameterButtonAccessibilityHandler::getTitle() const
{
    const auto title = juce::AccessibilityHandler::getTitle();
    // An empty title falls back to the button text.
    return title.isNotEmpty() ? title : button.getButtonText();
}
} // namespace mv::pluginCore
