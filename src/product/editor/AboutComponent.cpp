/*
 * Implements the about overlay. The constructor fills the labels, resized positions them by
 * factors of the panel's height, and colourChanged colours them from OrynLookAndFeel. Labels let
 * clicks through to the panel, except the link label, whose clicks reach the panel as its mouse
 * listener. That lets mouseDown tell a link click apart, run the link opener, and then hide the
 * panel in every case.
 */
#include "AboutComponent.h"

#include "OrynAudioProcessor.h"
#include "OrynLookAndFeel.h"

namespace
{
// Truncates toward zero: 0.03 of 500 gives 15, and 0.08 of 470 gives 37.
int truncated (float factor, int length)
{
    return (int) (factor * (float) length);
}

juce::String makerSiteAddress()
{
    return ORYN_MAKER_SITE;
}

void openInBrowser (const juce::URL& url)
{
    (void) url.launchInDefaultBrowser();
}
} // namespace

AboutComponent::AboutComponent (OrynAudioProcessor& owner)
    : processor (owner), linkOpener (openInBrowser)
{
    titleLabel.setText (titleText, juce::dontSendNotification);
    versionLabel.setText (processor.getVersionText(), juce::dontSendNotification);
    linkLabel.setText (makerSiteAddress(), juce::dontSendNotification);

    for (auto* label : { &titleLabel, &versionLabel, &linkLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        // With clicks passed through, a click anywhere on the panel lands in mouseDown and closes
        // it.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    // Only the link label takes clicks. Adding the panel as its mouse listener routes those clicks
    // to mouseDown with eventComponent set to the label.
    linkLabel.setInterceptsMouseClicks (true, false);
    linkLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    linkLabel.addMouseListener (this, false);
}

AboutComponent::~AboutComponent()
{
    // Undoes the addMouseListener in the constructor before the label is destroyed.
    linkLabel.removeMouseListener (this);
}

void AboutComponent::setLinkOpener (LinkOpener opener)
{
    // An empty function is swapped for the browser launcher, so linkOpener is never empty after
    // this call.
    linkOpener = opener ? std::move (opener) : LinkOpener (openInBrowser);
}

void AboutComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &linkLabel && linkOpener)
        linkOpener (juce::URL (makerSiteAddress()));

    // The panel hides on every click, whether or not it hit the link.
    setVisible (false);
}

void AboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void AboutComponent::resized()
{
    const auto w = getWidth(), h = getHeight();

    // Worked example for a height of 500: margin 15, inner height 470, unit 47, bottom band 37,
    // usable 433. Title offset is 79, so the title starts at 94 and is 141 high. That leaves 213,
    // the version line takes 37, the gap is 23 and the link is 37. Each jmin keeps a row inside
    // what is left, so a tiny panel squeezes rows to zero height instead of overlapping.
    const auto margin = truncated (marginFactor, h);
    const auto innerHeight = juce::jmax (0, h - 2 * margin);
    const auto innerWidth = juce::jmax (0, w - 2 * margin);
    const auto unit = truncated (unitFactor, innerHeight);

    const auto bottomBand = juce::jmin (truncated (bottomBandFactor, innerHeight), innerHeight);
    const auto usable = innerHeight - bottomBand;

    const auto titleOffset = juce::jmin (truncated (titleTopUnits, unit), usable);
    const auto titleY = margin + titleOffset;
    const auto titleHeight = juce::jmin (titleHeightUnits * unit, usable - titleOffset);
    titleLabel.setBounds (margin, titleY, innerWidth, titleHeight);

    auto remaining = usable - titleOffset - titleHeight;
    const auto versionHeight = juce::jmin (truncated (lineHeightUnits, unit), remaining);
    versionLabel.setBounds (margin, titleY + titleHeight, innerWidth, versionHeight);
    remaining -= versionHeight;

    const auto gap = juce::jmin (unit / 2, remaining);
    const auto linkHeight = juce::jmin (truncated (lineHeightUnits, unit), remaining - gap);
    const juce::Rectangle<int> linkRow (margin, titleY + titleHeight + versionHeight + gap, innerWidth, linkHeight);
    linkLabel.setBounds (linkRow);

    // Narrowed to its text, so that only the address itself is a link.
    const auto textWidth = (int) std::ceil (getLookAndFeel().getLabelFont (linkLabel).getStringWidthFloat (linkLabel.getText()));
    linkLabel.setBounds (linkRow.withSizeKeepingCentre (juce::jmin (textWidth, linkRow.getWidth()), linkRow.getHeight()));
}

void AboutComponent::colourChanged()
{
    // Colours come only from OrynLookAndFeel. Under any other look and feel, the panel keeps
    // initialBackground and the labels keep their current colours.
    auto* look = dynamic_cast<OrynLookAndFeel*> (&getLookAndFeel());
    if (look == nullptr)
        return;

    backgroundColour = look->mainColour;
    titleLabel.setColour (juce::Label::textColourId, look->blueColour);
    linkLabel.setColour (juce::Label::textColourId, look->blueColour);
    versionLabel.setColour (juce::Label::textColourId, look->mainColour.contrasting (versionContrast));
    repaint();
}
