/*
 * Builds Oryn's editor window. The constructor creates the look-and-feel, main panel, header and
 * footer, adds them as visible children, and adds a hidden about panel. It also connects the
 * header's about request to showing that panel. resized stacks header, main panel and footer from
 * top to bottom using fixed height factors, and stretches the about panel over the whole window.
 */
#include "OrynAudioProcessorEditor.h"

#include "OrynAudioProcessor.h"
#include "editor/SharedColourIds.h"
#include "editor/StrokeLettering.h"

OrynAudioProcessorEditor::OrynAudioProcessorEditor (OrynAudioProcessor& owner)
    : mv::pluginCore::PluginEditor (owner),
      productLookAndFeel (owner.getProductInfo().fonts),
      orynProcessor (owner),
      mainPanel (owner),
      header (owner.getPresetsManager(), &owner.getUndoManager()),
      aboutPanel (owner)
{
    addAndMakeVisible (mainPanel);
    addAndMakeVisible (footer);
    footer.getTooltipDisplay().setFonts (productLookAndFeel->labelFont, productLookAndFeel->boldLabelFont);
    addAndMakeVisible (header);
    // addChildComponent leaves the about panel invisible until onAboutRequested shows it.
    addChildComponent (aboutPanel);

    header.setProductLogo (createProductLogo());
    header.onAboutRequested = [this]
    {
        aboutPanel.setVisible (true);
        // Raises the panel above header and footer without taking keyboard focus.
        aboutPanel.toFront (false);
    };
}

OrynAudioProcessorEditor::~OrynAudioProcessorEditor() = default;

mv::pluginCore::PluginEditor::SizeLimits OrynAudioProcessorEditor::getSizeLimits() const
{
    return { minimumSize, minimumSize, maximumSize, maximumSize };
}

juce::Path OrynAudioProcessorEditor::createProductLogo()
{
    return mv::pluginCore::StrokeLettering::createWordmark (AboutComponent::titleText);
}

void OrynAudioProcessorEditor::resized()
{
    const auto w = getWidth(), h = getHeight();

    aboutPanel.setBounds (0, 0, w, h);

    // The header gets 15% of the height, e.g. 60 px of a 400 px window; jmin keeps it within the
    // window.
    const auto headerHeight = juce::jmin ((int) ((float) h * headerHeightFactor), h);
    header.setBounds (0, 0, w, headerHeight);

    // The footer gets 8% (32 px of 400) but never more than the header leaves, so the main panel's
    // height never goes negative: 400 − 60 − 32 = 308.
    const auto footerHeight = juce::jmin ((int) ((float) h * footerHeightFactor), h - headerHeight);
    footer.setBounds (0, h - footerHeight, w, footerHeight);

    mainPanel.setBounds (0, headerHeight, w, h - headerHeight - footerHeight);
}
