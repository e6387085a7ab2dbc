#pragma once

#include "AboutComponent.h"
#include "MainComponent.h"
#include "OrynLookAndFeel.h"
#include "editor/ColourPanel.h"
#include "editor/PluginEditor.h"
#include "editor/PluginFooterComponent.h"
#include "editor/PluginHeaderComponent.h"

class OrynAudioProcessor;

/** Oryn's window: header (preset bar), main control panel and footer (tooltip line), laid
    out in proportion to the window, with the about panel above them. */
class OrynAudioProcessorEditor : public mv::pluginCore::PluginEditor
{
public:
    explicit OrynAudioProcessorEditor (OrynAudioProcessor& owner);
    ~OrynAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    SizeLimits getSizeLimits() const override;
    double getAspectRatio() const override { return aspectRatio; }

    OrynAudioProcessor& getOrynProcessor() noexcept { return orynProcessor; }

    mv::pluginCore::PluginHeaderComponent& getHeader() noexcept { return header; }
    MainComponent& getMainPanel() noexcept { return mainPanel; }
    mv::pluginCore::PluginFooterComponent& getFooter() noexcept { return footer; }
    AboutComponent& getAboutPanel() noexcept { return aboutPanel; }

    /** The product's wordmark on the header's left logo button. */
    static juce::Path createProductLogo();

    static constexpr double aspectRatio = 2.3;
    static constexpr int minimumSize = 200;
    static constexpr int maximumSize = 10000;
    static constexpr float headerHeightFactor = 0.15f;
    static constexpr float footerHeightFactor = 0.08f;

private:
    mv::pluginCore::SharedLookAndFeel<OrynLookAndFeel> productLookAndFeel;
    OrynAudioProcessor& orynProcessor;

    // The panels, bottom to top; the about panel sits above them, hidden until asked for.
    MainComponent mainPanel;
    mv::pluginCore::PluginFooterComponent footer;
    mv::pluginCore::PluginHeaderComponent header;
    AboutComponent aboutPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrynAudioProcessorEditor)
};
