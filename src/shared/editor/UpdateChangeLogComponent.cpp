/*
 * Lays out a change-log panel over a dimmed layer, with all sizes taken as fractions of the
 * component. getPanelBounds derives the panel from relativePosition and relativeSize, and paint
 * and resized both work from it. colourChanged derives the text display's colours from the panel
 * background once one is set. The download button opens the URL through a launcher shared by every
 * instance when it is set, then runs onDownloadPage.
 */
#include "UpdateChangeLogComponent.h"

namespace mv::pluginCore
{
namespace
{
    UpdateChangeLogComponent::BrowserLauncher& browserLauncherOverride()
    {
        // One function-local launcher for the whole process; it stays empty until
        // setBrowserLauncher fills it.
        static UpdateChangeLogComponent::BrowserLauncher launcher;
        return launcher;
    }

    int times (int value, float factor)
    {
        // Truncates toward zero: times (1000, 0.15f) gives 150, and times (33, 0.12f), 3.96, gives
        // 3.
        return (int) ((float) value * factor);
    }
} // namespace

UpdateChangeLogComponent::UpdateChangeLogComponent()
{
    titleLabel.setText (TRANS ("An update is available") + ":", juce::dontSendNotification);
    downloadButton.setButtonText (TRANS ("proceed to download page"));
    closeButton.setButtonText (TRANS ("close"));

    downloadButton.onClick = [this]
    { openDownloadPage(); };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (downloadButton);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (changeLogDisplay);
    // Applies the display colours at once if a background colour is already set.
    colourChanged();
}

void UpdateChangeLogComponent::setBrowserLauncher (BrowserLauncher launcher)
{
    browserLauncherOverride() = std::move (launcher);
}

void UpdateChangeLogComponent::setChangeLogText (const juce::String& text)
{
    changeLogDisplay.getTextEditor().setText (text, false);
}

void UpdateChangeLogComponent::openDownloadPage()
{
    // An empty URL opens nothing, but onDownloadPage still runs.
    if (! downloadPageUrl.isEmpty())
    {
        if (auto& launcher = browserLauncherOverride())
            launcher (downloadPageUrl);
        else
            downloadPageUrl.launchInDefaultBrowser();
    }

    if (onDownloadPage)
        onDownloadPage();
}

juce::Rectangle<int> UpdateChangeLogComponent::getPanelBounds() const
{
    const auto w = getWidth(), h = getHeight();
    // A 1000 × 600 component gives the panel {150, 90, 700, 420}.
    return { times (w, relativePosition.x), times (h, relativePosition.y), times (w, relativeSize.x), times (h, relativeSize.y) };
}

void UpdateChangeLogComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimmingColour));

    const auto panel = getPanelBounds();
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (panel.toFloat(), (float) times (panel.getHeight(), cornerFactor));
}

void UpdateChangeLogComponent::resized()
{
    const auto panel = getPanelBounds();
    // The margin is a fraction of the panel's smaller side. For a 700 × 420 panel: margin min (56,
    // 33) = 33, inner area 634 × 354, row 42, gap 14. The title is 42 high, rest is 354 − 42 − 14
    // = 298, and the buttons are 42 high at the bottom.
    const auto margin = juce::jmin (times (panel.getWidth(), marginFactor), times (panel.getHeight(), marginFactor));

    const auto x0 = panel.getX() + margin, y0 = panel.getY() + margin;
    const auto iw = juce::jmax (0, panel.getWidth() - 2 * margin);
    const auto ih = juce::jmax (0, panel.getHeight() - 2 * margin);

    const auto row = times (ih, rowFactor);
    const auto gap = row / gapDivisor;

    // The title takes height first, then the gap, then the buttons, so on a very short panel the
    // later parts shrink to zero instead of going negative.
    const auto titleHeight = juce::jmin (row, ih);
    titleLabel.setBounds (x0, y0, iw, titleHeight);

    const auto titleGap = juce::jmin (gap, ih - titleHeight);
    const auto rest = ih - titleHeight - titleGap;

    const auto buttonHeight = juce::jmin (row, rest);
    const auto buttonTop = y0 + ih - buttonHeight;
    const auto right = x0 + iw;

    auto& lf = getLookAndFeel();
    // A look and feel may shrink a button's font to the button's current width; measured at
    // the width it may take at most, the text is measured unsqueezed.
    closeButton.setSize (iw, row);
    const auto closeWidth = juce::jmin (lf.getTextButtonWidthToFitText (closeButton, row), iw);
    closeButton.setBounds (right - closeWidth, buttonTop, closeWidth, buttonHeight);

    // The download button sits left of the close button, with one row's width between them.
    const auto space = juce::jmax (0, iw - closeWidth - row);
    downloadButton.setSize (space, row);
    const auto downloadWidth = juce::jmin (lf.getTextButtonWidthToFitText (downloadButton, row), space);
    downloadButton.setBounds (right - closeWidth - row - downloadWidth, buttonTop, downloadWidth, buttonHeight);

    auto& text = changeLogDisplay.getTextEditor();
    // Font height is half a row, 21 in the example above; the clamp keeps it positive when a row
    // is zero high.
    text.applyFontToAllText (juce::Font (juce::jlimit (minimumFontHeight, maximumFontHeight, (float) row * textFontFactor)));

    // In the example the display is 298 − 42 − 14 = 242 high, leaving one gap above the buttons.
    changeLogDisplay.setBounds (x0, y0 + titleHeight + titleGap, iw, juce::jmax (0, rest - buttonHeight - gap));
}

void UpdateChangeLogComponent::colourChanged()
{
    // With no background colour set on the component or its look and feel, the display keeps its
    // own colours.
    if (! isColourSpecified (backgroundColourId) && ! getLookAndFeel().isColourSpecified (backgroundColourId))
        return;

    const auto colour = findColour (backgroundColourId);
    changeLogDisplay.setColour (DisplayTextComponent::backgroundColourId, colour.darker (displayDarkening));
    changeLogDisplay.setColour (DisplayTextComponent::textColourId, colour.contrasting (textContrast));
    repaint();
}
} // namespace mv::pluginCore
