/*
 * Supplies Oryn's drawing rules for JUCE widgets. The constructor fills the colour table read by
 * the shared plugin components and stock widgets; the overrides then draw buttons, tick boxes,
 * drawable-button shadows, popup menus, labels, linear and rotary sliders, slider text boxes and
 * the resize corner. Component properties link separate paths: a button-slider mark on a slider or
 * its parent switches the rotary drawing, the text-box layout and the label drawing to the button
 * look together, and shadow properties select gradient text fills. PointerState provides hover
 * level, enablement through parents and the soft shadows, so most drawing responds to the pointer.
 */
#include "OrynLookAndFeel.h"

#include "KnobPainter.h"
#include "SliderLabelComp.h"

#include "editor/PointerState.h"
#include "editor/SharedColourIds.h"

using mv::pluginCore::PointerState;

namespace
{
// True for every vertical linear style, including bar, two-value and three-value; drawLinearSlider
// uses it to pick a vertical track.
bool isVerticalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical
           || style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
}

// Horizontal linear styles; they get a wide, half-height text box and right-justified text. Rotary
// styles match neither helper.
bool isHorizontalLinearStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
           || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

// Bar styles, where the text box covers the whole slider and its label background is kept
// transparent.
bool isBarStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}

} // namespace

OrynLookAndFeel::OrynLookAndFeel (const mv::pluginCore::ProductInfo::Fonts& fontData)
    : mv::pluginCore::LookAndFeel (fontData)
{
    using namespace mv::pluginCore::colourIds;
    const auto white = juce::Colours::white;
    // A slightly darker shade shared by header, footer, presets bar and, nearly opaque, popup
    // menus.
    const auto panel = mainColour.darker (0.05f);

    setColour (updateChangeLog::background, mainColour.darker (0.1f));
    setColour (updateChangeLog::text, white);
    setColour (displayText::background, mainColour.darker (0.4f));
    setColour (displayText::text, white);
    setColour (tooltipDisplay::background, mainColour);
    setColour (tooltipDisplay::text, white.darker (0.4f));
    setColour (tooltipDisplay::boldText, white.brighter (0.4f));
    setColour (tooltipDisplay::defaultText, juce::Colours::lightcoral);
    setColour (pluginHeader::background, panel);
    setColour (pluginFooter::background, panel);
    setColour (presetsBar::background, panel);

    // Transparent black hides label, combo-box and text-box outline backgrounds so the panel
    // colour shows through.
    const auto none = juce::Colours::transparentBlack;
    setColour (juce::Label::backgroundColourId, none);
    setColour (juce::Label::textColourId, blueColour);
    setColour (juce::TextButton::buttonColourId, mainColour);
    setColour (juce::TextButton::buttonOnColourId, blueColour);
    setColour (juce::TextButton::textColourOffId, blueColour);
    setColour (juce::TextButton::textColourOnId, mainColour);
    setColour (juce::ToggleButton::textColourId, blueColour);
    setColour (juce::Slider::backgroundColourId, mainColour);
    setColour (juce::Slider::trackColourId, mainColour.contrasting (0.15f));
    setColour (juce::Slider::thumbColourId, blueColour);
    setColour (juce::Slider::textBoxOutlineColourId, none);
    setColour (juce::Slider::textBoxHighlightColourId, blueColour);
    setColour (juce::ComboBox::backgroundColourId, none);
    setColour (juce::ComboBox::outlineColourId, none);
    setColour (juce::ComboBox::buttonColourId, none);
    setColour (juce::ComboBox::arrowColourId, none);
    setColour (juce::ComboBox::textColourId, juce::Colours::orange);
    setColour (juce::PopupMenu::backgroundColourId, panel.withAlpha ((juce::uint8) 0xfa));
    setColour (juce::PopupMenu::textColourId, mainColour.contrasting (0.9f));
    setColour (juce::PopupMenu::headerTextColourId, mainColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, blueColour);
    setColour (juce::PopupMenu::highlightedTextColourId, mainColour);
    setColour (juce::ScrollBar::thumbColourId, mainColour.contrasting (0.2f));
}

// Multiplies red, green and blue by the factor but keeps alpha, so disabled parts darken without
// fading; e.g. factor 0.5 turns (0.8, 0.6, 0.2) into (0.4, 0.3, 0.1).
juce::Colour OrynLookAndFeel::withScaledChannels (juce::Colour colour, float factor)
{
    return juce::Colour::fromFloatRGBA (colour.getFloatRed() * factor, colour.getFloatGreen() * factor, colour.getFloatBlue() * factor, colour.getFloatAlpha());
}

// A component counts as a button slider when it or its direct parent has a true
// buttonSliderProperty; checking the parent lets a slider's text-box label share the mark. A null
// parent counts as unmarked.
bool OrynLookAndFeel::isButtonSlider (const juce::Component& slider)
{
    const auto marked = [] (const juce::Component* c)
    { return c != nullptr && (bool) c->getProperties().getWithDefault (buttonSliderProperty, false); };
    return marked (&slider) || marked (slider.getParentComponent());
}

//==============================================================================
void OrynLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool, bool shouldDrawButtonAsDown)
{
    // Disabled buttons get no background, only their text.
    if (! button.isEnabled())
        return;

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Corner radius is 15% of the height, rounded: a 40 px button gets 6 px.
    const auto corner = (float) juce::roundToInt (h * 0.15f);

    juce::Path shape;
    // A 2 px inset on each side leaves room for the soft shadow; jmax keeps the size non-negative
    // for buttons under 4 px.
    shape.addRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), corner);
    PointerState::drawSoftShadow (g, button, shape);
    g.setColour (backgroundColour);
    g.fillPath (shape);

    // The 1 px outline is drawn only in the up state; inside header-marked areas it is almost
    // invisible (contrast 0.02 versus 0.1).
    if (! shouldDrawButtonAsDown)
    {
        const auto inHeader = isInsideMarked (button, headerMarker);
        g.setColour (backgroundColour.contrasting (inHeader ? 0.02f : 0.1f));
        g.drawRoundedRectangle (2.5f, 2.5f, juce::jmax (0.0f, w - 5.0f), juce::jmax (0.0f, h - 5.0f), corner, 1.0f);
    }
}

void OrynLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    const auto w = button.getWidth(), h = button.getHeight();
    // On buttons use the on colour unchanged; off buttons dim by 0.4 when disabled and by 0.1 when
    // not hovered, so only hovered enabled ones show full colour.
    if (button.getToggleState())
    {
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    }
    else
    {
        auto colour = button.findColour (juce::TextButton::textColourOffId);
        if (! button.isEnabled())
            colour = colour.darker (0.4f);
        else if (! shouldDrawButtonAsHighlighted)
            colour = colour.darker (0.1f);

        // Light-shadow buttons get a narrow vertical gradient between 30% and 35% of the height
        // instead of a flat colour.
        if ((bool) button.getProperties().getWithDefault (lightShadowProperty, false))
            g.setGradientFill (juce::ColourGradient (colour.brighter (0.2f), 0.0f, 0.3f * (float) h, colour.brighter (0.1f), 0.0f, 0.35f * (float) h, false));
        else
            g.setColour (colour);
    }

    auto text = button.getButtonText();
    // Only the first character is upper-cased; the rest is kept as is.
    if (text.isNotEmpty())
        text = text.substring (0, 1).toUpperCase() + text.substring (1);

    // For a 100×30 button with a 20 px font: yIndent = min(4, 9) = 4, corner = 15, fontHeight =
    // 12, and each side indent is min(12, 2 + 15/2) = 9, or 5 on a side connected to a neighbour.
    const auto yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) h));
    const auto corner = juce::jmin (w, h) / 2;
    const auto fontHeight = (int) (0.6f * font.getHeight());
    const auto leftIndent = juce::jmin (fontHeight, 2 + corner / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + corner / (button.isConnectedOnRight() ? 4 : 2));
    g.drawFittedText (text, leftIndent, yIndent, w - leftIndent - rightIndent, h - 2 * yIndent, juce::Justification::centred, 2);
}

int OrynLookAndFeel::getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight)
{
    const auto font = getTextButtonFont (button, buttonHeight);
    // Text width is rounded up and padded by 0.8 × height, e.g. 50.2 px of text at height 25 gives
    // 51 + 20 = 71.
    return (int) std::ceil (font.getStringWidthFloat (button.getButtonText())) + (int) (0.8f * (float) buttonHeight);
}

void OrynLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // The tick circle is 70% of the height, vertically centred and placed one tick width from the
    // left; text starts at 2.2 tick widths. For h = 20: tick 14 at (14, 3), text from x = 31.
    const auto tick = 0.7f * h;
    drawTickBox (g, button, tick, (h - tick) * 0.5f, tick, tick, button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    if (button.getButtonText().isEmpty())
        return;

    auto colour = button.findColour (juce::ToggleButton::textColourId);
    if (! button.isEnabled())
        colour = withScaledChannels (colour, disabledChannelFactor);

    const auto& props = button.getProperties();
    // The knob shadow takes precedence over the light shadow when both properties are set.
    if ((bool) props.getWithDefault (knobShadowProperty, false))
        g.setGradientFill (juce::ColourGradient (colour.darker (0.07f), 0.0f, 0.45f * h, colour, 0.0f, 0.55f * h, false));
    else if ((bool) props.getWithDefault (lightShadowProperty, false))
        g.setGradientFill (juce::ColourGradient (colour.brighter (0.02f), 0.0f, 0.3f * h, colour, 0.0f, 0.35f * h, false));
    else
        g.setColour (colour);

    // Text height is 90% of the button height, rounded to whole pixels.
    g.setFont (labelFont.withHeight ((float) juce::roundToInt (0.9f * h)));
    const auto textX = juce::roundToInt (2.2f * tick);
    g.drawFittedText (button.getButtonText(), textX, 0, (int) w - textX - 2, (int) h, juce::Justification::centredLeft, 10);
}

void OrynLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The shadow follows the full circle, while the fill is shrunk by two insets (1/16 of the
    // width) on each side: a 16 px box is filled as a 12 px circle offset by 2.
    const auto inset = w * 0.0625f;
    juce::Path circle;
    circle.addEllipse (x, y, w, h);
    PointerState::drawSoftShadow (g, component, circle);

    juce::Colour colour;
    // Unticked, unpressed boxes use the track colour, brightened on hover; ticked or pressed ones
    // use blue, brightened by 0.4 only when hovered and enabled. Disabled boxes then have their
    // channels scaled down.
    if (! ticked && ! shouldDrawButtonAsDown)
    {
        colour = findColour (juce::Slider::trackColourId);
        if (shouldDrawButtonAsHighlighted)
            colour = colour.brighter (0.15f);
    }
    else
    {
        colour = blueColour;
        if (shouldDrawButtonAsHighlighted && isEnabled)
            colour = colour.brighter (0.4f);
    }
    if (! isEnabled)
        colour = withScaledChannels (colour, disabledChannelFactor);

    g.setColour (colour);
    g.fillEllipse (x + 2.0f * inset, y + 2.0f * inset, w - 4.0f * inset, h - 4.0f * inset);
}

void OrynLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool, bool)
{
    // Without a current image nothing is drawn; this method draws only a drop shadow of the image
    // outline, at alpha 0.8 when toggled on, 0.6 when hovered and 0.4 otherwise.
    auto* image = button.getCurrentImage();
    if (image == nullptr)
        return;

    const auto alpha = button.getToggleState() ? 0.8f : (button.isOver() ? 0.6f : 0.4f);
    auto outline = image->getOutlineAsPath();
    // The outline is in the drawable's own coordinates; applying its transform places the shadow
    // where the image appears.
    outline.applyTransform (image->getTransform());
    const juce::DropShadow shadow (juce::Colours::black.withAlpha (alpha), 2, PointerState::getShadowOffset (button));
    shadow.drawForPath (g, outline);
}

juce::CaretComponent* OrynLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The caller owns the returned caret. With a focus owner, its colour contrasts with both the
    // highlight and the highlighted-text colours so it stays visible over a selection.
    auto* caret = new MyCaretComponent (keyFocusOwner, 2);
    if (keyFocusOwner != nullptr)
        caret->setColour (juce::CaretComponent::caretColourId,
                          juce::Colour::contrasting (keyFocusOwner->findColour (juce::TextEditor::highlightColourId),
                                                     keyFocusOwner->findColour (juce::TextEditor::highlightedTextColourId)));
    return caret;
}

//==============================================================================
void OrynLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

int OrynLookAndFeel::getPopupMenuBorderSize()
{
    return 3;
}

juce::Font OrynLookAndFeel::getPopupMenuFont()
{
    // The menu font grows with editorWidth at 1/40 of it but never drops below
    // minimumPopupFontHeight; an 800 px editor gives 20.
    return labelFont.withHeight (juce::jmax (minimumPopupFontHeight, (float) editorWidth / 40.0f));
}

void OrynLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator is a tenth of the standard item height, or 10 px when no standard height is
        // given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight
                                             : juce::roundToInt (0.8f * getPopupMenuFont().getHeight());
    const auto textWidth = getPopupMenuFont().withHeight (0.75f * (float) idealHeight).getStringWidthFloat (text);
    // Width is the text measured at 75% of the item height plus one height of padding, and at
    // least two heights: height 20 and text 30.4 give 31 + 20 = 51.
    idealWidth = juce::jmax ((int) std::ceil (textWidth) + idealHeight, 2 * idealHeight);
}

void OrynLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    const auto header = findColour (juce::PopupMenu::headerTextColourId);
    // The section background strongly contrasts with the header text colour, which is then used
    // for the name.
    g.setColour (header.contrasting (0.9f));
    g.fillRect (area);

    g.setColour (header);
    g.setFont (getPopupMenuFont());
    // k is 20% of the height; the name is indented k from the left and k/2 from the top, and
    // aligned bottom-left.
    const auto k = (int) (0.2f * (float) area.getHeight());
    g.drawFittedText (sectionName, area.getX() + k, area.getY() + k / 2, area.getWidth() - k, area.getHeight() - k, juce::Justification::bottomLeft, 1);
}

void OrynLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (icon != nullptr)
    {
        // Items with an icon use the LookAndFeel_V4 drawing unchanged.
        juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour);
        return;
    }

    if (isSeparator)
    {
        const auto h = juce::jmax (0, area.getHeight());
        // A 1 px line near mid-height, 4 px in from both ends; for h = 20 it sits at y + 9.
        const auto y0 = juce::jmin (h, h / 2 - 1);
        g.setColour (findColour (juce::PopupMenu::backgroundColourId).contrasting (0.15f));
        g.fillRect (area.getX() + 4, area.getY() + y0, juce::jmax (0, area.getWidth() - 8), juce::jmin (1, h - y0));
        return;
    }

    // Only ticked items without a submenu get the filled highlight; ticked submenu items show a
    // side bar instead.
    const auto tickedItem = isTicked && ! hasSubMenu;
    auto itemText = findColour (juce::PopupMenu::textColourId);
    auto highlightText = findColour (juce::PopupMenu::highlightedTextColourId);
    auto highlight = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // A custom text colour replaces the item colour for unticked items, and replaces the highlight
    // for highlighted or ticked ones.
    if (textColour != nullptr)
    {
        if (! tickedItem)
            itemText = *textColour;
        if (isHighlighted || isTicked)
            highlight = *textColour;
    }

    // The inset is 3 px but at most half of each side, so r never gets a negative size.
    auto r = area.reduced (juce::jmin (3, area.getWidth() / 2), juce::jmin (3, area.getHeight() / 2));
    if (tickedItem)
    {
        g.setColour (highlight);
        g.fillRect (r);
    }

    // b is 40% of the item height; it sets the left inset and the width of the submenu bar.
    const auto b = (int) (0.4f * (float) area.getHeight());
    if (isHighlighted)
    {
        g.setColour (highlight.withAlpha ((juce::uint8) 0x33));
        g.fillRect (r);
    }
    // Highlighted or ticked submenu items get a bar b/2 wide, b/4 in from the left.
    if (hasSubMenu && (isHighlighted || isTicked))
    {
        g.setColour (highlight);
        g.fillRect (r.getX() + b / 4, r.getY(), juce::jmax (0, b / 2), r.getHeight());
    }

    const auto areaHeight = (float) area.getHeight();
    auto font = getPopupMenuFont();
    const auto measured = font.withHeight (areaHeight).getStringWidthFloat (text);
    // Text too wide at full height gets a proportionally smaller font. In a 100×20 area, text
    // measuring 250 px gives (int)(100 / 250 × 20) = 8; text measuring 80 px keeps 20, which the
    // cap below limits to 15.
    const auto fitHeight = measured > (float) area.getWidth() && measured > 0.0f
                               ? (float) (int) ((float) area.getWidth() / measured * areaHeight)
                               : areaHeight;
    font = font.withHeight (juce::jmin (0.75f * areaHeight, fitHeight));

    // Submenu items are indented by b to clear their bar, other items by b/2; both are capped at
    // r's width.
    const auto leftInset = juce::jmin (hasSubMenu ? b : b / 2, r.getWidth());
    auto remaining = r.getWidth() - leftInset;
    const auto dimmed = ! isActive && ! isTicked;

    if (hasSubMenu)
    {
        // The right-pointing arrow is 60% of the menu font height, capped at the remaining width,
        // and sits against r's right edge; its width is taken off the text room.
        const auto s = juce::jmin (0.6f * getPopupMenuFont().getHeight(), (float) remaining);
        const auto right = (float) r.getRight(), cy = (float) r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle (right - s, cy - s / 2.0f, right - s, cy + s / 2.0f, right - s + 0.6f * s, cy);
        g.setColour (itemText.withMultipliedAlpha (dimmed ? 0.4f : 1.0f));
        g.fillPath (arrow);
        remaining -= (int) s;
    }

    // Ticked items use the highlighted text colour, highlighted ones the highlight colour, and
    // others the item colour; inactive unticked items are drawn at 40% alpha.
    auto colour = tickedItem ? highlightText : (isHighlighted ? highlight : itemText);
    g.setColour (colour.withMultipliedAlpha (dimmed ? 0.4f : 1.0f));
    g.setFont (font);

    // m is the remaining width less 3 px. The text starts a further gap (up to one row height) to
    // the right, and the shortcut is right-aligned in the same area at 75% size and 95% width.
    const auto m = juce::jmax (0, remaining - 3);
    const auto gap = juce::jmin (r.getHeight(), m);
    const juce::Rectangle<int> textArea (r.getX() + leftInset + gap, r.getY(), m - gap, r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (0.75f * font.getHeight()).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

//==============================================================================
void OrynLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Labels being edited, or whose parent (or the label itself when it has no parent) is not a
    // button slider, use the base drawing. Button-slider labels get fixed dark grey text, at 40%
    // alpha when disabled, and pass minus a quarter of the label height to drawLabelText.
    if (label.isBeingEdited() || ! isButtonSlider (label.getParentComponent() != nullptr ? *label.getParentComponent() : label))
    {
        mv::pluginCore::LookAndFeel::drawLabel (g, label);
        return;
    }

    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto textColour = label.isEnabled() ? juce::Colour (0xff333333) : juce::Colour (0x66333333);
    drawLabelText (g, label, textColour, 1.0f, -label.getHeight() / 4);
}

void OrynLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Disabled sliders, including those disabled through a parent, draw at half alpha; hover
    // brightens the track by up to 0.15.
    const auto alpha = PointerState::isEnabledWithParents (slider) ? 1.0f : 0.5f;
    const auto hover = PointerState::getHoverLevel (slider);
    const auto track = slider.findColour (juce::Slider::trackColourId).brighter (0.15f * hover).withMultipliedAlpha (alpha);
    const auto value = slider.findColour (juce::Slider::thumbColourId).withMultipliedAlpha (alpha);

    juce::Rectangle<float> trackArea, valueArea;
    float corner;
    if (isVerticalStyle (style))
    {
        // A vertical track is width / 3.5 wide without a text box and width / 15 with one, at
        // least 1 px. For x = 0 and width 35 with no box: l = 10, half = 17.5, and the track runs
        // from 12 to 22.
        const auto l = juce::jmax (1.0f, (float) width / (slider.getTextBoxWidth() == 0 ? 3.5f : 15.0f));
        const auto half = (width % 2 == 0) ? (float) width / 2.0f - 0.5f : (float) width / 2.0f;
        const auto left = std::floor ((float) x + half - l / 2.0f);
        const auto right = std::ceil (left + l);
        const auto bottom = std::ceil ((float) (y + height));
        trackArea = { left, (float) y, right - left, bottom - (float) y };
        // The value bar fills from the rounded thumb position down to the bottom, so higher values
        // (smaller y) fill more.
        const auto top = (float) juce::roundToInt (sliderPos);
        valueArea = { left, top, right - left, juce::jmax (0.0f, bottom - top) };
        corner = 0.4f * l;
    }
    else
    {
        // The horizontal track runs from the vertical centre to the bottom: height 20 gives d =
        // 9.5 and rows 9 to 19. The value bar runs from x to the rounded thumb position, never
        // negative.
        const auto d = (height % 2 == 0) ? (float) height / 2.0f - 0.5f : (float) height / 2.0f;
        const auto top = std::floor ((float) y + d);
        const auto bottom = std::ceil ((float) y + 2.0f * d);
        trackArea = { (float) x, top, std::ceil ((float) (x + width)) - (float) x, bottom - top };
        valueArea = { (float) x, top, juce::jmax (0.0f, (float) juce::roundToInt (sliderPos) - (float) x), bottom - top };
        corner = 0.4f * d;
    }

    juce::Path trackPath;
    trackPath.addRoundedRectangle (trackArea, corner);
    // The shadow is drawn before the track fill so it lies underneath.
    PointerState::drawSoftShadow (g, slider, trackPath);
    g.setColour (track);
    g.fillPath (trackPath);
    g.setColour (value);
    g.fillRoundedRectangle (valueArea, corner);
}

void OrynLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle, float endAngle, juce::Slider& slider)
{
    // The thumb colour is scaled down when disabled and brightened by 0.06 on hover. Its original
    // alpha is then restored and multiplied by 0.5 when disabled.
    const auto enabled = PointerState::isEnabledWithParents (slider);
    const auto alphaFactor = enabled ? 1.0f : 0.5f;
    const auto hover = PointerState::getHoverLevel (slider);
    const auto hovered = PointerState::isHovered (slider);

    auto value = slider.findColour (juce::Slider::thumbColourId);
    const auto thumbAlpha = value.getAlpha();
    if (! enabled)
        value = withScaledChannels (value, disabledChannelFactor);
    if (hovered)
        value = value.brighter (0.06f);
    value = value.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) thumbAlpha * alphaFactor)));

    // Button sliders are handed the whole bounds; ordinary knobs get a centred square.
    if (isButtonSlider (slider))
    {
        KnobPainter::drawButtonSlider (g, slider, juce::Rectangle<int> (x, y, width, height).toFloat(), value, mainColour, hovered, hover);
        return;
    }

    // Diameter is the smaller side less 4: a 60×80 knob gets 56 px at (x + 2, y + 12). A
    // non-positive size draws nothing.
    const auto diameter = (float) juce::jmin (width, height) - 4.0f;
    if (diameter <= 0.0f)
        return;
    const juce::Rectangle<float> square ((float) x + ((float) width - diameter) / 2.0f,
                                         (float) y + ((float) height - diameter) / 2.0f,
                                         diameter,
                                         diameter);
    // The angle is interpolated linearly; sliderPos 0.25 between −2.5 and 2.5 gives −1.25.
    const auto current = startAngle + sliderPos * (endAngle - startAngle);
    KnobPainter::drawKnob (g, slider, square, { startAngle, endAngle, current }, value, mainColour, hovered, hover, alphaFactor);
}

int OrynLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // Radius 1 gives getSliderLayout a 2 px indent on linear sliders.
    return 1;
}

juce::Slider::SliderLayout OrynLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    const auto style = slider.getSliderStyle();
    const auto textPosition = slider.getTextBoxPosition();
    juce::Slider::SliderLayout layout;

    // A rotary slider fills its bounds, with the text box 80% wide and 25% high at the centre. A
    // button slider widens the box by 5% of the width on each side and makes the slider bounds
    // equal to it: 100×60 gives 80×15, then 90×15.
    if (slider.isRotary())
    {
        layout.sliderBounds = { 0, 0, w, h };
        if (textPosition != juce::Slider::NoTextBox)
        {
            const auto tw = juce::roundToInt (0.8f * (float) w), th = juce::roundToInt (0.25f * (float) h);
            layout.textBoxBounds = juce::Rectangle<int> (tw, th).withCentre ({ w / 2, h / 2 });
            if (isButtonSlider (slider))
            {
                const auto e = juce::roundToInt (0.05f * (float) w);
                layout.textBoxBounds = layout.textBoxBounds.expanded (e, 0);
                layout.sliderBounds = layout.textBoxBounds;
            }
        }
        return layout;
    }

    const auto horizontal = isHorizontalLinearStyle (style);
    // Horizontal boxes are half the height by 35% of the width (200×40 gives 70×20); vertical
    // boxes are 15% of the height by the full width.
    const auto boxHeight = juce::roundToInt ((horizontal ? 0.5f : 0.15f) * (float) h);
    const auto boxWidth = horizontal ? juce::roundToInt (0.35f * (float) w) : w;
    layout.sliderBounds = { 0, 0, w, h };

    if (textPosition != juce::Slider::NoTextBox)
    {
        if (isBarStyle (style))
        {
            layout.textBoxBounds = { 0, 0, w, h };
        }
        else
        {
            // The box is at the left, at the right, or otherwise centred, and at the bottom only
            // for TextBoxBelow. The slider area shrinks away from the box.
            const auto boxX = textPosition == juce::Slider::TextBoxLeft    ? 0
                              : textPosition == juce::Slider::TextBoxRight ? w - boxWidth
                                                                           : (w - boxWidth) / 2;
            const auto boxY = textPosition == juce::Slider::TextBoxBelow ? h - boxHeight : 0;
            layout.textBoxBounds = { boxX, boxY, boxWidth, boxHeight };

            if (textPosition == juce::Slider::TextBoxBelow)
                layout.sliderBounds.setHeight (h - boxHeight);
            else
                layout.sliderBounds.setTop (juce::jmin (boxHeight, h));
        }
    }
    else if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        layout.sliderBounds.setHeight (h - boxHeight);
    }

    // Bar sliders use the whole area less a 1 px border, with the text box over them.
    if (isBarStyle (style))
    {
        layout.sliderBounds = { 1, 1, w - 2, h - 2 };
        return layout;
    }

    // Horizontal sliders are inset on all sides, vertical ones only at top and bottom.
    const auto indent = getSliderThumbRadius (slider) + 1;
    if (horizontal)
        layout.sliderBounds = layout.sliderBounds.reduced (indent);
    else
        layout.sliderBounds = layout.sliderBounds.reduced (0, indent);
    return layout;
}

juce::Label* OrynLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The caller owns the new label. The tooltip is copied once, at creation.
    auto* label = new SliderLabelComp();
    const auto style = slider.getSliderStyle();
    label->setTooltip (slider.getTooltip());
    label->setJustificationType (isHorizontalLinearStyle (style) ? juce::Justification::centredRight : juce::Justification::centred);
    label->setBorderSize ({});
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto highlight = slider.findColour (juce::Slider::textBoxHighlightColourId);
    label->setColour (juce::Label::textColourId, text);
    label->setColour (juce::Label::textWhenEditingColourId, text);
    // Bar styles keep the label background transparent so the bar fill shows through.
    label->setColour (juce::Label::backgroundColourId, isBarStyle (style) ? juce::Colours::transparentBlack : background);
    label->setColour (juce::Label::outlineColourId, outline);
    label->setColour (juce::Label::backgroundWhenEditingColourId, background);
    label->setColour (juce::TextEditor::textColourId, text);
    label->setColour (juce::TextEditor::outlineColourId, outline);
    label->setColour (juce::TextEditor::focusedOutlineColourId, outline);
    label->setColour (juce::TextEditor::highlightColourId, highlight);
    label->setColour (juce::TextEditor::highlightedTextColourId, highlight.contrasting (0.8f));
    return label;
}

//==============================================================================
void OrynLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Three dots of 22% of the smaller side form a triangle toward the corner, brighter while
    // hovered or dragged; 20×20 gives 4 px dots at (10, 10), (10, 0) and (0, 10).
    const auto track = findColour (juce::Slider::trackColourId);
    g.setColour (isMouseOver || isMouseDragging ? track.brighter (0.2f) : track.darker (0.2f));
    const auto s = (float) juce::roundToInt ((float) juce::jmin (w, h) * 0.22f);
    const auto halfW = (float) w / 2.0f, halfH = (float) h / 2.0f;
    g.fillEllipse (halfW, halfH, s, s);
    g.fillEllipse (halfW, 0.0f, s, s);
    g.fillEllipse (0.0f, halfH, s, s);
}

void OrynLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border)
{
    // An empty border draws nothing.
    if (border.isEmpty())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // Excluding the interior from the clip leaves only the border band, so the rounded outline
    // shows only there.
    g.excludeClipRegion (border.subtractedFrom (juce::Rectangle<int> (w, h)));
    g.setColour (mainColour.contrasting (0.2f));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 3.0f, 1.0f);
}
