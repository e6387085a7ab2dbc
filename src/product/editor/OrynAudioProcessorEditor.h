#pragma once

#include "MainComponent.h"
#include "OrynLookAndFeel.h"
#include "editor/ColourPanel.h"
#include "editor/PluginEditor.h"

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

    juce::Component& getHeader() noexcept { return header; }
    MainComponent& getMainPanel() noexcept { return mainPanel; }
    juce::Component& getFooter() noexcept { return footer; }

    static constexpr double aspectRatio = 2.3;
    static constexpr int minimumSize = 200;
    static constexpr int maximumSize = 10000;
    static constexpr float headerHeightFactor = 0.15f;
    static constexpr float footerHeightFactor = 0.08f;

private:
    mv::pluginCore::SharedLookAndFeel<OrynLookAndFeel> productLookAndFeel;
    OrynAudioProcessor& orynProcessor;

    // The panels, bottom to top. Each is a plain surface of its colour until its contents
    // land: the main panel holds the controls, the footer the tooltip line, the header the
    // preset bar; the about panel will sit above them, hidden until asked for.
    MainComponent mainPanel;
    mv::pluginCore::ColourPanel footer;
    mv::pluginCore::ColourPanel header;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrynAudioProcessorEditor)
};
