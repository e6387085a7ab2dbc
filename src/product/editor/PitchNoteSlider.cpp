/*
 * Pairs an interval parameter's slider with a popup menu of 29 interval names, where a name's
 * index is the integer value the parameter takes for it. The menu is rebuilt from the parameter's
 * current value before each showing and on every parameter change, so its tick follows automation.
 * Changes that arrive off the message thread reach rebuildMenu through the AsyncUpdater. Picking
 * an item sets the slider to that index. The menuShowing flag stops a second click from opening
 * another menu while one is up.
 */
#include "PitchNoteSlider.h"

namespace
{
// The menu's longer names; the parameter's own display text uses short ones.
const juce::StringArray& intervalMenuNames()
{
    // The order must match the parameter's integer steps: for example, picking "+0" sets the value
    // 13.
    static const juce::StringArray names{
        "-1 Octave",
        "-Major 7th",
        "-minor 7th",
        "-Major 6th",
        "-minor 6th",
        "-Perfect 5th",
        "-Tritone",
        "-Perfect 4th",
        "-Major 3rd",
        "-minor 3rd",
        "-Major 2nd",
        "-minor 2nd",
        "-10 cents",
        "+0",
        "+10 cents",
        "+minor 2nd",
        "+Major 2nd",
        "+minor 3rd",
        "+Major 3rd",
        "+Perfect 4th",
        "+Tritone",
        "+Perfect 5th",
        "+minor 6th",
        "+Major 6th",
        "+minor 7th",
        "+Major 7th",
        "+1 Octave",
        "+1 Octave + 5th",
        "+2 Octave"
    };
    return names;
}
} // namespace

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
    // Stops a rebuild queued by parameterChanged from running once this object is being destroyed.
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

    const auto& names = intervalMenuNames();
    // The parameter, not the slider: the slider hears a change after the value-tree listeners.
    const auto* parameter = getParameter();
    // The normalised value is converted to the parameter's range and rounded, so 12.6 ticks index
    // 13 ("+0"). Without a parameter, the slider's value is used.
    const auto current = juce::roundToInt (parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue())
                                                                : getSlider().getValue());
    // A menu action can run after this control is deleted; the SafePointer then reads null and the
    // action does nothing.
    juce::Component::SafePointer<PitchNoteSlider> safeThis (this);

    // Highest interval at the top, as the knob turns upwards.
    for (int index = names.size() - 1; index >= 0; --index)
    {
        // Items are added from index 28 down to 0, so "+2 Octave" comes first.
        menu.addItem (names[index], true, index == current, [safeThis, index]
                      {
                          if (safeThis != nullptr)
                              safeThis->getSlider().setValue (index, juce::sendNotificationAsync); });
    }
}

void PitchNoteSlider::showMenu (juce::Component& target)
{
    // One menu at a time, however many clicks arrive while it opens.
    if (menuShowing)
        return;

    rebuildMenu();
    // The flag is cleared only in the callback, which JUCE calls however the menu closes, whether
    // or not an item was picked.
    menuShowing = true;
    juce::Component::SafePointer<PitchNoteSlider> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safeThis] (int)
                        {
                            if (safeThis != nullptr)
                                safeThis->menuShowing = false;
                        });
}

void PitchNoteSlider::parameterChanged (const juce::String& parameterID, float newValue)
{
    PluginSliderControl::parameterChanged (parameterID, newValue);

    // Host automation arrives on the audio thread; the menu belongs to the message thread.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
    {
        // A rebuild now already reads the latest value, so any queued rebuild is dropped.
        cancelPendingUpdate();
        rebuildMenu();
    }
    else
    {
        triggerAsyncUpdate();
    }
}
