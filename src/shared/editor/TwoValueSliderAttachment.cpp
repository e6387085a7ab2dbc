/*
 * Keeps a two-thumb slider and up to two parameters in step. Parameter changes arrive through
 * setValue and move the matching thumb while applyingParameterValue is set. Slider changes go
 * through sliderValueChanged to sendToParameter for both thumbs. Drags wrap the dragged thumb's
 * parameter in a change gesture.
 */
#include "TwoValueSliderAttachment.h"

namespace mv::pluginCore
{
TwoValueSliderAttachment::Pimpl::Pimpl (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids, juce::Slider& s)
    : AttachedParamsControlBase (state, ids),
      slider (s),
      minParamID (ids[0]),
      maxParamID (ids.size() > 1 ? ids[1] : juce::String())
{
    for (const auto& id : parameterIDs)
    {
        valueTreeState.addParameterListener (id, this);

        // Each thumb takes its parameter's current plain value before the slider listener is added
        // below.
        if (auto* parameter = valueTreeState.getParameter (id))
            setValue (id, parameter->convertFrom0to1 (parameter->getValue()));
    }

    slider.addListener (this);
}

TwoValueSliderAttachment::Pimpl::~Pimpl()
{
    slider.removeListener (this);

    for (const auto& id : parameterIDs)
        valueTreeState.removeParameterListener (id, this);
}

void TwoValueSliderAttachment::Pimpl::setValue (const juce::String& parameterID, float newValue)
{
    // The flag is restored on return; since notifications are synchronous, sliderValueChanged runs
    // inside this scope and sees it set.
    const juce::ScopedValueSetter<bool> applying (applyingParameterValue, true);

    if (parameterID == minParamID)
        slider.setMinValue (newValue, juce::sendNotificationSync, true);
    else if (maxParamID.isNotEmpty() && parameterID == maxParamID)
        slider.setMaxValue (newValue, juce::sendNotificationSync, true);
}

void TwoValueSliderAttachment::Pimpl::sendToParameter (const juce::String& parameterID, double plainValue)
{
    if (auto* parameter = valueTreeState.getParameter (parameterID))
    {
        const auto normalised = parameter->convertTo0to1 ((float) plainValue);
        // Both thumbs are sent on every change; this check drops the one that did not move, so the
        // host hears only the real change.
        if (! juce::approximatelyEqual (normalised, parameter->getValue()))
            parameter->setValueNotifyingHost (normalised);
    }
}

void TwoValueSliderAttachment::Pimpl::sliderValueChanged (juce::Slider*)
{
    // A value applied from the parameter must not be echoed back to the host.
    if (applyingParameterValue || juce::ModifierKeys::currentModifiers.isRightButtonDown())
        return;

    sendToParameter (minParamID, slider.getMinValue());
    sendToParameter (maxParamID, slider.getMaxValue());
}

void TwoValueSliderAttachment::Pimpl::sliderDragStarted (juce::Slider*)
{
    // Each drag opens its own undo transaction.
    if (auto* undoManager = valueTreeState.undoManager)
        undoManager->beginNewTransaction();

    // Any thumb but the minimum counts as the maximum; the choice is stored so that
    // sliderDragEnded ends the gesture on the parameter that began it.
    draggedThumb = slider.getThumbBeingDragged() == minimumThumb ? minimumThumb : maximumThumb;

    if (auto* parameter = valueTreeState.getParameter (draggedThumb == minimumThumb ? minParamID : maxParamID))
        parameter->beginChangeGesture();
}

void TwoValueSliderAttachment::Pimpl::sliderDragEnded (juce::Slider*)
{
    if (auto* parameter = valueTreeState.getParameter (draggedThumb == minimumThumb ? minParamID : maxParamID))
        parameter->endChangeGesture();
}
} // namespace mv::pluginCore
