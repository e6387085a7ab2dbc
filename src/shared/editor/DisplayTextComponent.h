/*
 * Declares a component that shows read-only, word-wrapped text in a framework text editor over a
 * rounded background. Its two colour ids come from the shared colour table, so the look and feel
 * can set them, and every look-and-feel change reruns the colour update that copies them into the
 * editor.
 */
#pragma once

#include "SharedColourIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** A read-only, word-wrapped block of text on a rounded background. */
class DisplayTextComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::displayText::background,
        textColourId = colourIds::displayText::text
    };

    DisplayTextComponent();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override { colourChanged(); }

    juce::TextEditor& getTextEditor() noexcept { return textEditor; }
    const juce::TextEditor& getTextEditor() const noexcept { return textEditor; }

    static constexpr float defaultFontHeight = 12.0f;
    static constexpr float cornerSize = 2.0f;
    // Pixels trimmed from each side of the bounds before the text editor is placed.
    static constexpr int textInset = 1;
    static constexpr float highlightContrast = 0.1f;

private:
    juce::TextEditor textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayTextComponent)
};
} // namespace mv::pluginCore
