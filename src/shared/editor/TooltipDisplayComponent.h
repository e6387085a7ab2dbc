#pragma once

#include "SharedColourIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** The tooltip line: instead of pop-ups, the tooltip of whatever is under the mouse is
    written here, with "**" marks switching between the regular and the bold font.

    Polls the mouse every 40 ms on the message thread; the text is laid out again only when
    the tooltip or the component under the mouse changes. */
class TooltipDisplayComponent : public juce::Component,
                                private juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::tooltipDisplay::background,
        textColourId = colourIds::tooltipDisplay::text,
        boldTextColourId = colourIds::tooltipDisplay::boldText,
        defaultTextColourId = colourIds::tooltipDisplay::defaultText
    };

    TooltipDisplayComponent();
    ~TooltipDisplayComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;

    /** The fonts of the regular and bold parts; their height follows the component. */
    void setFonts (const juce::Font& regular, const juce::Font& bold);

    /** Shown when there is no tooltip (nothing by default). */
    void setDefaultText (const juce::String& text);

    /** What one poll sees of the mouse. */
    struct MouseState
    {
        juce::Component* componentUnderMouse = nullptr;
        bool isTouch = false;
        bool isForeground = true;
    };

    /** One poll: shows the tooltip the mouse state leads to. The timer calls it with the
        real mouse; tests call it directly. */
    void tick (const MouseState& state);

    /** The tooltip a mouse state leads to: empty for touch, in the background, over nothing,
        over a component without tooltip or one a modal component blocks. */
    static juce::String findTip (const MouseState& state);

    static MouseState readMouse();

    const juce::String& getTooltipText() const noexcept { return tooltipText; }
    const juce::AttributedString& getText() const noexcept { return text; }
    const juce::Font& getRegularFont() const noexcept { return regularFont; }
    const juce::Font& getBoldFont() const noexcept { return boldFont; }

    /** Where the text starts, from the left edge. */
    int getTextInset() const noexcept;

    static constexpr int pollIntervalMs = 40;
    static constexpr float fontHeightFactor = 0.5f;
    static constexpr const char* boldMark = "**";

private:
    void timerCallback() override;
    void rebuildText();

    juce::String tooltipText;
    juce::String defaultText;
    juce::Font regularFont, boldFont;
    juce::Component::SafePointer<juce::Component> lastComponent;
    juce::String lastTip;
    juce::AttributedString text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipDisplayComponent)
};
} // namespace mv::pluginCore
