#pragma once

#include "DisplayTextComponent.h"

#include <functional>

namespace mv::pluginCore
{
/** The change-log panel: a dimmed layer over the whole editor with, in its middle, a title,
    the change log of the newer version and two buttons, one to the product's download page
    and one that closes the panel. The editor assigns both callbacks. */
class UpdateChangeLogComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::updateChangeLog::background
    };

    UpdateChangeLogComponent();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override { colourChanged(); }

    /** Runs after the download page has been opened. */
    std::function<void()> onDownloadPage;
    /** Runs when the close button is clicked. */
    std::function<void()> onClose;

    /** Copies, then moves: the framework's copy assignment of a URL hands memcpy a null
        pointer for its empty post data. */
    void setDownloadPageUrl (const juce::URL& url) { downloadPageUrl = juce::URL (url); }
    const juce::URL& getDownloadPageUrl() const noexcept { return downloadPageUrl; }

    /** Replaces the shown change log. */
    void setChangeLogText (const juce::String& text);
    juce::String getChangeLogText() const { return changeLogDisplay.getTextEditor().getText(); }

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::TextButton& getDownloadButton() noexcept { return downloadButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    DisplayTextComponent& getChangeLogDisplay() noexcept { return changeLogDisplay; }

    /** Opens a page in the browser; tests replace it so that no browser starts. */
    using BrowserLauncher = std::function<void (const juce::URL&)>;
    static void setBrowserLauncher (BrowserLauncher launcher);

    /** The panel's rectangle inside the component, where the dimmed layer is not. */
    juce::Rectangle<int> getPanelBounds() const;

    static constexpr float relativeX = 0.15f, relativeY = 0.15f;
    static constexpr float relativeWidth = 0.7f, relativeHeight = 0.7f;
    static constexpr float marginFactor = 0.08f;
    static constexpr float rowFactor = 0.12f;
    static constexpr int gapDivisor = 3;
    static constexpr float textFontFactor = 0.5f;
    static constexpr float minimumFontHeight = 0.1f, maximumFontHeight = 10000.0f;
    static constexpr float cornerFactor = 0.02f;
    static constexpr float displayDarkening = 0.1f;
    static constexpr float textContrast = 0.8f;
    static constexpr juce::uint32 dimmingColour = 0x66000000;

private:
    void openDownloadPage();

    juce::Point<float> relativePosition{ relativeX, relativeY };
    juce::Point<float> relativeSize{ relativeWidth, relativeHeight };
    juce::Label titleLabel;
    juce::TextButton downloadButton;
    juce::TextButton closeButton;
    DisplayTextComponent changeLogDisplay;
    juce::URL downloadPageUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChangeLogComponent)
};
} // namespace mv::pluginCore
