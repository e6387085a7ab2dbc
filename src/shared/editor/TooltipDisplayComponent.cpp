/*
 * Shows, in a fixed strip, the tooltip of whatever is under the mouse. A timer feeds readMouse
 * into tick, and findTip turns that snapshot into a tip; tick rebuilds the attributed text only
 * when the tip or the component changed. rebuildText splits the tip at bold marks into regular and
 * bold runs, or shows the default text when there is no tip. resized and colourChanged rebuild
 * too, because font heights and colours are baked into the attributed text.
 */
#include "TooltipDisplayComponent.h"

#include "LookAndFeel.h"

namespace mv::pluginCore
{
TooltipDisplayComponent::TooltipDisplayComponent()
{
    // Labels inside size their text for this line.
    getProperties().set (LookAndFeel::tooltipDisplayMarker, true);
    // Not taking clicks keeps the strip out of hit tests, so hovering over it does not make it the
    // component under the mouse.
    setInterceptsMouseClicks (false, false);

    text.setJustification (juce::Justification::centredLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (0.0f);

    startTimer (pollIntervalMs);
}

TooltipDisplayComponent::~TooltipDisplayComponent()
{
    stopTimer();
}

void TooltipDisplayComponent::setFonts (const juce::Font& regular, const juce::Font& bold)
{
    // Only the faces matter: resized below overwrites both heights with a fraction of the
    // component's height and rebuilds the text.
    regularFont = regular;
    boldFont = bold;
    resized();
}

void TooltipDisplayComponent::setDefaultText (const juce::String& newText)
{
    defaultText = newText;
    rebuildText();
}

//==============================================================================
TooltipDisplayComponent::MouseState TooltipDisplayComponent::readMouse()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();

    MouseState state;
    state.isTouch = source.isTouch();
    state.componentUnderMouse = source.getComponentUnderMouse();
    state.isForeground = juce::Process::isForegroundProcess();
    return state;
}

juce::String TooltipDisplayComponent::findTip (const MouseState& state)
{
    auto* c = state.componentUnderMouse;
    if (state.isTouch || c == nullptr || ! state.isForeground)
        return {};

    auto* client = dynamic_cast<juce::TooltipClient*> (c);
    if (client == nullptr)
        return {};

    // Behind a modal component (a menu, a dialog) only what it lets through has a tip.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        if (modal != c && ! modal->isParentOf (c) && ! modal->canModalEventBeSentToComponent (c))
            return {};

    return client->getTooltip();
}

void TooltipDisplayComponent::tick (const MouseState& state)
{
    const auto tip = findTip (state);
    // The SafePointer reads null once the last component is deleted, which then equals a null
    // component under the mouse.
    const auto sameComponent = lastComponent.getComponent() == state.componentUnderMouse;
    const auto sameTip = tip == lastTip;

    lastComponent = state.componentUnderMouse;
    lastTip = tip;

    // Nothing changed, so the text is not laid out again on this poll.
    if (sameTip && sameComponent)
        return;

    // A non-empty tip replaces the text even when only the component changed. An empty tip clears
    // the text once; later empty tips over other components leave the default text in place.
    if (tip.isNotEmpty())
    {
        tooltipText = tip;
        rebuildText();
    }
    else if (tooltipText.isNotEmpty())
    {
        tooltipText.clear();
        rebuildText();
    }
}

void TooltipDisplayComponent::timerCallback()
{
    tick (readMouse());
}

//==============================================================================
void TooltipDisplayComponent::rebuildText()
{
    text.clear();

    if (tooltipText.isEmpty())
    {
        text.append (defaultText, regularFont, findColour (defaultTextColourId));
        repaint();
        return;
    }

    const auto regularColour = findColour (textColourId);
    const auto boldColour = findColour (boldTextColourId);
    auto rest = tooltipText;
    bool bold = false;

    // "Hold **Shift** to fine-tune" gives "Hold " regular, "Shift" bold and " to fine-tune"
    // regular. "****" gives no runs, because mark > 0 skips empty segments.
    while (rest.isNotEmpty())
    {
        const auto mark = rest.indexOf (boldMark);
        if (mark < 0)
        {
            // Also the text after an unpaired mark: it stays regular.
            text.append (rest, regularFont, regularColour);
            break;
        }

        if (mark > 0)
            text.append (rest.substring (0, mark), bold ? boldFont : regularFont, bold ? boldColour : regularColour);

        // Skips past the mark's characters; each mark found flips between regular and bold.
        rest = rest.substring (mark + juce::String (boldMark).length());
        bold = ! bold;
    }

    repaint();
}

int TooltipDisplayComponent::getTextInset() const noexcept
{
    // A third of the height, never more than the width: a 30-pixel-high strip starts its text 10
    // pixels in.
    return juce::jmin (getWidth(), getHeight() / 3);
}

void TooltipDisplayComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    const auto inset = getTextInset();
    text.draw (g, juce::Rectangle<int> (inset, 0, getWidth() - inset, getHeight()).toFloat());
}

void TooltipDisplayComponent::resized()
{
    // A 30-pixel-high strip gets 15-pixel fonts.
    const auto fontHeight = fontHeightFactor * (float) getHeight();
    regularFont.setHeight (fontHeight);
    boldFont.setHeight (fontHeight);
    rebuildText();
}

void TooltipDisplayComponent::colourChanged()
{
    // Opaque only with an opaque background, so the parent is still painted behind a translucent
    // one.
    setOpaque (findColour (backgroundColourId).isOpaque());
    rebuildText();
}
} // namespace mv::pluginCore
