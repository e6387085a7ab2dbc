#include "PitchNoteSlider.h"

#include "OrynParams.h"

PitchNoteSlider::PitchNoteSlider (juce::AudioProcessorValueTreeState& state,
                                  const juce::String& parameterID,
                                  juce::Slider::SliderStyle style,
                                  const juce::String& caption)
    : PluginSliderControl (state, juce::StringArray (parameterID), style, caption)
{
    rebuildMenu();
    getSlider().setTextBoxIsEditable (false);
}

PitchNoteSlider::~PitchNoteSlider()
{
    cancelPendingUpdate();
}

std::unique_ptr<PitchNoteSlider> PitchNoteSlider::create (juce::AudioProcessorValueTreeState& state,
                                                          const juce::String& parameterID,
                                                          juce::Slider::SliderStyle style,
                                                          const juce::String& caption)
{
    return std::make_unique<PitchNoteSlider> (state, parameterID, style, caption);
}

void PitchNoteSlider::rebuildMenu()
{
    JUCE_ASSERT_MESSAGE_THREAD

    menu.clear();

    const auto& names = OrynParams::getIntervalNames();
    // The parameter, not the slider: the slider hears a change after the value-tree listeners.
    const auto* parameter = getParameter();
    const auto current = juce::roundToInt (parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue())
                                                                 : getSlider().getValue());
    juce::Component::SafePointer<PitchNoteSlider> safeThis (this);

    // Highest interval at the top, as the knob turns upwards.
    for (int index = names.size() - 1; index >= 0; --index)
    {
        menu.addItem (names[index], true, index == current, [safeThis, index]
                      {
                          if (safeThis != nullptr)
                              safeThis->getSlider().setValue (index, juce::sendNotificationAsync);
                      });
    }
}

void PitchNoteSlider::showMenu (juce::Component& target)
{
    rebuildMenu();
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target));
}

void PitchNoteSlider::parameterChanged (const juce::String& parameterID, float newValue)
{
    PluginSliderControl::parameterChanged (parameterID, newValue);

    // Host automation arrives on the audio thread; the menu belongs to the message thread.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
    {
        cancelPendingUpdate();
        rebuildMenu();
    }
    else
    {
        triggerAsyncUpdate();
    }
}
