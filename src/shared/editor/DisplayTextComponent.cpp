#include "DisplayTextComponent.h"

namespace mv::pluginCore
{
DisplayTextComponent::DisplayTextComponent()
{
    textEditor.setMultiLine (true, true);
    textEditor.setReadOnly (true);
    textEditor.setCaretVisible (false);
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setFont (juce::Font ("arial", "Regular", defaultFontHeight));
    addAndMakeVisible (textEditor);
    colourChanged();
}

void DisplayTextComponent::paint (juce::Graphics& g)
{
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f), juce::jmax (0.0f, (float) getHeight() - 1.0f), cornerSize);
}

void DisplayTextComponent::resized()
{
    textEditor.setBounds (getLocalBounds().reduced (textInset));
}

void DisplayTextComponent::colourChanged()
{
    // Without a background colour of its own or from the look and feel the editor keeps its
    // framework colours.
    if (! isColourSpecified (backgroundColourId) && ! getLookAndFeel().isColourSpecified (backgroundColourId))
        return;

    const auto background = findColour (backgroundColourId);
    textEditor.setColour (juce::TextEditor::backgroundColourId, background);
    textEditor.setColour (juce::TextEditor::highlightColourId, background.contrasting (highlightContrast));
    textEditor.setColour (juce::TextEditor::textColourId, findColour (textColourId));
    // Text already shown keeps the colour it was inserted with.
    textEditor.applyColourToAllText (findColour (textColourId));
    repaint();
}
} // namespace mv::pluginCore
