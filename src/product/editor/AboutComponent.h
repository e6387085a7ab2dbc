#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrynAudioProcessor;

/** The about panel: an overlay over the whole editor with the product name, its version and
    a link to the maker's web site. Any click closes it; a click on the link also opens the
    site in the browser. */
class AboutComponent : public juce::Component
{
public:
    explicit AboutComponent (OrynAudioProcessor& processor);
    ~AboutComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    juce::Label& getLinkLabel() noexcept { return linkLabel; }

    /** Replaces what a click on the link does (tests); an empty function restores the
        browser. */
    using LinkOpener = std::function<void (const juce::URL&)>;
    void setLinkOpener (LinkOpener opener);

    static constexpr const char* titleText = "ORYN";
    static constexpr juce::uint32 initialBackground = 0xff111111;
    static constexpr float versionContrast = 0.75f;

    // Layout factors of the panel's own size.
    static constexpr float marginFactor = 0.03f;
    static constexpr float unitFactor = 0.1f;
    static constexpr float bottomBandFactor = 0.08f;
    static constexpr float titleTopUnits = 1.7f;
    static constexpr int titleHeightUnits = 3;
    static constexpr float lineHeightUnits = 0.8f;

private:
    OrynAudioProcessor& processor;
    juce::Colour backgroundColour{ initialBackground };
    juce::Label titleLabel, versionLabel, linkLabel;
    LinkOpener linkOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
