#pragma once

#include "OrynProductInfo.h"
#include "editor/LookAndFeel.h"

/** Oryn's look: a dark grey surface with a pale blue accent, flat rounded shapes whose soft
    shadow follows the pointer, ring knobs with rounded caps and a button variant of the
    rotary slider for interval pickers. */
class OrynLookAndFeel : public mv::pluginCore::LookAndFeel
{
public:
    /** With the product's embedded fonts unless told otherwise (tests of broken fonts). */
    explicit OrynLookAndFeel (const mv::pluginCore::ProductInfo::Fonts& fontData = OrynProductInfo::get().fonts);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    int getTextButtonWidthToFitText (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    /** The text box of every slider (defined in its own header). */
    class SliderLabelComp;

    /** True for a slider drawn as a button (property "buttonSlider" on it or its parent). */
    static bool isButtonSlider (const juce::Component& slider);

    const juce::Colour mainColour{ 0xff3a3a3a };
    const juce::Colour blueColour{ juce::Colours::lightblue.brighter (0.4f) };

    static inline const juce::Identifier buttonSliderProperty{ "buttonSlider" };
    static inline const juce::Identifier centeredProperty{ "centered" };
    static inline const juce::Identifier lightShadowProperty{ "lightShadow" };
    static inline const juce::Identifier knobShadowProperty{ "knobShadow" };

    static constexpr float minimumPopupFontHeight = 11.0f;

    /** The colour with its red, green and blue multiplied by factor (alpha kept). */
    static juce::Colour withScaledChannels (juce::Colour colour, float factor);
    static constexpr float disabledChannelFactor = 1.0f / 1.4f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrynLookAndFeel)
};
