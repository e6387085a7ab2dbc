#include "OrynAudioProcessorEditor.h"

#include "OrynAudioProcessor.h"
#include "editor/SharedColourIds.h"

OrynAudioProcessorEditor::OrynAudioProcessorEditor (OrynAudioProcessor& owner)
    : mv::pluginCore::PluginEditor (owner),
      productLookAndFeel (owner.getProductInfo().fonts),
      orynProcessor (owner),
      mainPanel (owner),
      footer (mv::pluginCore::colourIds::pluginFooter::background),
      header (mv::pluginCore::colourIds::pluginHeader::background)
{
    header.getProperties().set (mv::pluginCore::LookAndFeel::headerMarker, true);

    addAndMakeVisible (mainPanel);
    addAndMakeVisible (footer);
    addAndMakeVisible (header);
}

OrynAudioProcessorEditor::~OrynAudioProcessorEditor() = default;

mv::pluginCore::PluginEditor::SizeLimits OrynAudioProcessorEditor::getSizeLimits() const
{
    return { minimumSize, minimumSize, maximumSize, maximumSize };
}

void OrynAudioProcessorEditor::resized()
{
    const auto w = getWidth(), h = getHeight();

    const auto headerHeight = juce::jmin ((int) ((float) h * headerHeightFactor), h);
    header.setBounds (0, 0, w, headerHeight);

    const auto footerHeight = juce::jmin ((int) ((float) h * footerHeightFactor), h - headerHeight);
    footer.setBounds (0, h - footerHeight, w, footerHeight);

    mainPanel.setBounds (0, headerHeight, w, h - headerHeight - footerHeight);
}
