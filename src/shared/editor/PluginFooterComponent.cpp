/*
 * Paints the footer background, passes its colour on to the tooltip display and keeps an h × h
 * square free at the right.
 */
#include "PluginFooterComponent.h"

namespace mv::pluginCore
{
PluginFooterComponent::PluginFooterComponent()
{
    addAndMakeVisible (tooltipDisplay);
}

void PluginFooterComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void PluginFooterComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    // A 400 × 20 strip gives the tooltip 380 × 20; jmax stops negative widths.
    tooltipDisplay.setBounds (0, 0, juce::jmax (0, w - h), h);
}

void PluginFooterComponent::colourChanged()
{
    const auto background = findColour (backgroundColourId);
    tooltipDisplay.setColour (TooltipDisplayComponent::backgroundColourId, background);
    setOpaque (background.isOpaque());
}
} // namespace mv::pluginCore
