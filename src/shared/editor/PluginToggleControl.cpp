/*
 * Builds a toggle that owns its button, binds it to the named parameter when the state knows that
 * ID, and keeps the button's tooltip and accessible description in step with its on/off state.
 */
#include "PluginToggleControl.h"

namespace mv::pluginCore
{
PluginToggleControl::PluginToggleControl (juce::AudioProcessorValueTreeState& state,
                                          const juce::String& id,
                                          std::unique_ptr<juce::Button> buttonToOwn,
                                          const juce::String& offText,
                                          const juce::String& onText)
    : parameterID (id),
      offTooltip (offText),
      onTooltip (onText),
      button (std::move (buttonToOwn))
{
    jassert (button != nullptr);

    button->addListener (this);
    // The toggle flips on mouse down rather than on release.
    button->setTriggeredOnMouseDown (true);
    button->setClickingTogglesState (true);
    button->setWantsKeyboardFocus (true);
    addAndMakeVisible (*button);

    parameter = state.getParameter (parameterID);
    if (parameter != nullptr)
        attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, *button, state.undoManager);

    // Called once by hand so the tooltip matches the starting state, after any attachment has set
    // the button from the parameter.
    buttonStateChanged (button.get());
}

PluginToggleControl::~PluginToggleControl()
{
    // The attachment is reset before the listener is removed, while the button it drives still
    // exists.
    attachment.reset();
    button->removeListener (this);
}

void PluginToggleControl::resized()
{
    button->setBounds (getLocalBounds());
}

void PluginToggleControl::buttonStateChanged (juce::Button* changed)
{
    const auto& tooltip = changed->getToggleState() ? onTooltip : offTooltip;
    changed->setTooltip (tooltip);
    // The description drops the "**" markers, so "**On**" becomes "On".
    changed->setDescription (tooltip.replace ("**", ""));
}
} // namespace mv::pluginCore
