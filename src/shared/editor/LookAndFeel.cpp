/*
 * Builds the shared look and feel. Embedded font data is checked before it becomes a typeface: its
 * length, its sfnt tag, a FreeType parse on Linux and BSD, and then the framework's own typeface.
 * The resulting fonts live in one per-process FontHolder, which the constructor acquires through
 * CountedSingleton and the destructor releases. getTypefaceForFont sends the default sans-serif
 * name to those faces. The drawing overrides size their fonts from the component's height and from
 * marker properties found on the component or its ancestors.
 */
#include "LookAndFeel.h"

#include "CountedSingleton.h"
#include "SharedColourIds.h"

// The framework draws with FreeType on Linux; its headers are on the plug-in's include path.
#if (JUCE_LINUX || JUCE_BSD) && __has_include(<ft2build.h>)
    #define MV_PARSE_FONTS_WITH_FREETYPE 1
    #include <ft2build.h>
    #include FT_FREETYPE_H
#else
    // On other platforms isParsableFont accepts any data, so only the tag check and the framework
    // typeface checks in createTypeface guard it.
    #define MV_PARSE_FONTS_WITH_FREETYPE 0
#endif

namespace mv::pluginCore
{
namespace
{
    using SharedFonts = CountedSingleton<LookAndFeel::FontHolder>;

    // Height of the fallback font used when an embedded face could not be built, so every
    // FontHolder font is usable even without font data.
    constexpr float defaultFontHeight = 14.0f;
    constexpr int minimumFontBytes = 12; // an sfnt header alone

    juce::Font fontOrDefault (const juce::Typeface::Ptr& face)
    {
        // A null face, meaning the data was rejected, yields a font of the default typeface name
        // at defaultFontHeight instead of an empty font.
        return face != nullptr ? juce::Font (face) : juce::Font (defaultFontHeight);
    }

    /** The framework hands font data to FreeType and dereferences the face without checking
        that it parsed: bad data would crash the host. Parse it here first. */
    bool isParsableFont (const EmbeddedData& data)
    {
#if MV_PARSE_FONTS_WITH_FREETYPE
        // A private FreeType library is used for each call, so the check shares no state with the
        // framework's own FreeType use. Once init succeeds, it is released on every path.
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return false;

        FT_Face face = nullptr;
        // Face index 0, so only the first face of a font collection is checked.
        auto ok = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.data), (FT_Long) data.size, 0, &face) == 0;
        // A face that parses but has no glyphs or no character maps counts as unusable too.
        ok = ok && face != nullptr && face->num_glyphs > 0 && face->num_charmaps > 0;
        if (face != nullptr)
            FT_Done_Face (face);
        FT_Done_FreeType (library);
        return ok;
#else
        juce::ignoreUnused (data);
        return true;
#endif
    }

    bool isVerticalStyle (juce::Slider::SliderStyle style)
    {
        // Only these four vertical styles count; rotary and horizontal styles get the larger label
        // height factor in getLabelFont.
        return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical
               || style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
    }
} // namespace

//==============================================================================
juce::Typeface::Ptr LookAndFeel::createTypeface (const EmbeddedData& data)
{
    // Empty or short data returns null before any byte is read, so the four-byte tag read below
    // always has data behind it.
    if (data.isEmpty() || data.size < minimumFontBytes)
        return nullptr;

    // Only TrueType and OpenType data: anything else is no font we ship.
    const auto* bytes = static_cast<const juce::uint8*> (data.data);
    // The first four bytes, read big-endian, are the sfnt version tag; only the three accepted
    // tags pass.
    const auto tag = juce::ByteOrder::bigEndianInt (bytes);
    if (tag != 0x00010000u && tag != 0x4f54544fu /* OTTO */ && tag != 0x74727565u /* true */)
        return nullptr;

    if (! isParsableFont (data))
        return nullptr;

    // The framework typeface is built only after both checks above have passed.
    auto face = juce::Typeface::createSystemTypefaceFor (data.data, (size_t) data.size);
    // A face that failed to parse has no name and no glyphs.
    if (face == nullptr || face->getName().isEmpty() || face->getStringWidth ("Ag") <= 0.0f)
        return nullptr;
    return face;
}

// regularFace and boldFace are kept as members because getTypefaceForFont returns them; the
// semi-bold and mono faces live only inside their fonts.
LookAndFeel::FontHolder::FontHolder (const ProductInfo::Fonts& data)
    : regularFace (createTypeface (data.regular)),
      boldFace (createTypeface (data.bold))
{
    // Each font falls back on its own, so one bad entry in the font data leaves the other embedded
    // fonts in use.
    regular = fontOrDefault (regularFace);
    semiBold = fontOrDefault (createTypeface (data.semiBold));
    bold = fontOrDefault (boldFace);
    mono = fontOrDefault (createTypeface (data.mono));
}

int LookAndFeel::getFontHolderUseCount() noexcept
{
    // Counts the LookAndFeel objects currently holding the shared fonts; it returns to zero once
    // the last one is destroyed.
    return SharedFonts::getUseCount();
}

// sharedFonts is declared first in the class, so it is bound before the font references read it.
// Only the first acquire in the process runs the lambda. labelFont and boldLabelFont are plain
// copies, so a product may change them without touching the shared fonts.
LookAndFeel::LookAndFeel (const ProductInfo::Fonts& fontData)
    : sharedFonts (SharedFonts::acquire ([&fontData]
                                         { return std::make_unique<FontHolder> (fontData); })),
      regularFont (sharedFonts.regular),
      semiBoldFont (sharedFonts.semiBold),
      boldFont (sharedFonts.bold),
      monoFont (sharedFonts.mono),
      labelFont (sharedFonts.regular),
      boldLabelFont (sharedFonts.semiBold)
{
    using namespace colourIds;
    // The colours below derive from the two base colours; for example, the display text background
    // is baseBackground darkened by 0.4.
    const juce::Colour background (baseBackground), text (baseText);

    setColour (updateChangeLog::background, background);
    setColour (updateChangeLog::text, text);
    setColour (displayText::background, background.darker (0.4f));
    setColour (displayText::text, text);
    setColour (tooltipDisplay::background, background);
    setColour (tooltipDisplay::text, juce::Colour (0xffaaaaaa));
    setColour (tooltipDisplay::boldText, juce::Colour (0xfff2f2f2));
    setColour (tooltipDisplay::defaultText, juce::Colours::lightcoral);
    setColour (pluginHeader::background, background);
    setColour (pluginFooter::background, background);
    setColour (presetsBar::background, background);
    // Transparent drawable-button backgrounds let the panel colour show through in both the off
    // and the on state.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

LookAndFeel::~LookAndFeel()
{
    // Pairs with the acquire in the constructor; destroying the last instance deletes the
    // FontHolder.
    SharedFonts::release();
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The embedded faces stand in for the default sans-serif face.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        // Bold is requested either by the font's bold flag or by a style name containing "bold",
        // so a "SemiBold" style also maps to boldFace.
        const auto wantsBold = font.isBold() || font.getTypefaceStyle().containsIgnoreCase ("bold");
        // Missing embedded faces fall back in turn: bold falls back to regular, and regular falls
        // back to the base lookup.
        if (wantsBold && sharedFonts.boldFace != nullptr)
            return sharedFonts.boldFace;
        if (sharedFonts.regularFace != nullptr)
            return sharedFonts.regularFace;
    }
    // Every other typeface name, and the default name when no face was embedded, is resolved by
    // the base look and feel.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

//==============================================================================
void LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool)
{
    // When the visible range covers the whole range limit there is nothing to scroll, so no thumb
    // is drawn.
    if (juce::approximatelyEqual (bar.getRangeLimit().getLength(), bar.getCurrentRangeSize()))
        return;

    // The thumb lies along the bar's axis and is shrunk by one pixel on each side before its
    // rounded rectangle is filled.
    auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                     : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    thumb = thumb.reduced (1);

    constexpr float cornerRadius = 4.0f;
    const auto colour = bar.findColour (juce::ScrollBar::thumbColourId);
    g.setColour (isMouseOver ? colour.brighter (0.25f) : colour);
    g.fillRoundedRectangle (thumb.toFloat(), cornerRadius);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Buttons inside a header-marked panel use 80% of the button height, but never less than 8
    // pixels.
    if (isInsideMarked (button, headerMarker))
        return labelFont.withHeight (juce::jmax (8.0f, 0.8f * (float) buttonHeight));

    const auto h = (float) buttonHeight;
    // Example: with height 20, text 100 pixels wide at that height and a button 60 wide, fitted =
    // int(60 / 100 × 20) = 12, so the font height is min(0.9 × 12, 0.7 × 20) = 10.8.
    const auto textWidth = std::ceil (labelFont.withHeight (h).getStringWidthFloat (button.getButtonText()));
    auto fitted = h;
    // A text width of zero, as for empty text, skips the division and keeps the full height.
    if (textWidth > 0.0f && (float) button.getWidth() < textWidth)
        fitted = (float) (int) ((float) button.getWidth() / textWidth * h);
    return labelFont.withHeight (juce::jmin (0.9f * fitted, 0.7f * h));
}

void LookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour backgroundColour, bool isOpen, bool isMouseOver)
{
    // The triangle fits into the middle third of the area's height at full width and is scaled
    // with its proportions kept.
    const auto box = area.reduced (0.0f, area.getHeight() / 3.0f);
    juce::Path triangle;
    // A unit triangle that points down when open and right when closed.
    if (isOpen)
        triangle.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    else
        triangle.addTriangle (0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f);

    // Black ink on light backgrounds and white ink on dark ones, more opaque under the mouse.
    const auto ink = backgroundColour.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white;
    g.setColour (ink.withAlpha ((juce::uint8) (isMouseOver ? 0x80 : 0x4c)));
    g.fillPath (triangle, triangle.getTransformToScaleToFit (box, true));
}

juce::CaretComponent* LookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The caret is one pixel wide.
    return new MyCaretComponent (keyFocusOwner, 1);
}

void LookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&, const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected, int, juce::DirectoryContentsDisplayComponent& list)
{
    // When the display component is not also a Component, colours come from this look and feel
    // instead.
    auto* listComponent = dynamic_cast<juce::Component*> (&list);
    const auto listColour = [&] (int id)
    { return listComponent != nullptr ? listComponent->findColour (id) : findColour (id); };

    g.fillAll (listColour (juce::TreeView::backgroundColourId));

    if (isItemSelected)
    {
        g.setColour (listColour (juce::DirectoryContentsDisplayComponent::highlightColourId));
        // The selection fills the current clip bounds, with corner radius a quarter of the row
        // height.
        g.fillRoundedRectangle (g.getClipBounds().toFloat(), 0.25f * (float) height);
    }

    // Icons are shown only when the list component sets noFolderIconProperty to false; a missing
    // property, or no Component, means no icon.
    const auto noIcon = listComponent == nullptr
                        || (bool) listComponent->getProperties().getWithDefault (noFolderIconProperty, true);
    // Text starts half a row height in without an icon and 1.5 row heights in with one. For height
    // 20 that is 10 or 30 pixels, leaving a 26 × 16 icon box inside 2-pixel margins.
    auto textX = juce::roundToInt (0.5f * (float) height);
    if (! noIcon && icon != nullptr && icon->isValid())
    {
        textX = juce::roundToInt (1.5f * (float) height);
        g.drawImageWithin (*icon, 2, 2, textX - 4, height - 4, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }

    g.setColour (listColour (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                            : juce::DirectoryContentsDisplayComponent::textColourId));
    g.setFont (labelFont.withHeight (0.7f * (float) height));

    constexpr int narrowRowWidth = 451;
    // Rows narrower than 451 pixels, and every directory row, show only the name across the whole
    // remaining width.
    if (width < narrowRowWidth || isDirectory)
    {
        g.drawFittedText (filename, textX, 0, width - textX, height, juce::Justification::centredLeft, 1);
        return;
    }

    // Wider file rows split at 70% and 80% of the width: the name, then the size right-aligned
    // ending 8 pixels before the date column, then the date right-aligned ending 8 pixels before
    // the edge.
    const auto sizeX = juce::roundToInt (0.7f * (float) width);
    const auto dateX = juce::roundToInt (0.8f * (float) width);
    g.drawFittedText (filename, textX, 0, sizeX - textX, height, juce::Justification::centredLeft, 1);
    g.setFont (labelFont.withHeight (0.5f * (float) height));
    g.setColour (juce::Colour (0xff555555));
    g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight, 1);
    g.drawFittedText (fileTimeDescription, dateX, 0, width - dateX - 8, height, juce::Justification::centredRight, 1);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    // Popup menus use labelFont at its stored height.
    return labelFont;
}

void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // A disabled label's text is drawn at 40% alpha. While the label is being edited, only an
    // outline is drawn, and only when the label is enabled.
    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.4f;
        drawLabelText (g, label, label.findColour (juce::Label::textColourId), alpha, 0);
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
        g.drawRect (label.getLocalBounds());
    }
}

void LookAndFeel::drawLabelText (juce::Graphics& g, juce::Label& label, juce::Colour textColour, float alphaFactor, int textShiftX)
{
    const auto font = getLabelFont (label);
    g.setColour (textColour.withMultipliedAlpha (alphaFactor));
    g.setFont (font);

    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).translated (textShiftX, 0);
    // At least two lines are allowed even when the area is shorter than two font heights, and the
    // scale of 1.0 forbids squashing text horizontally.
    const auto maxLines = juce::jmax (2, (int) ((float) area.getHeight() / font.getHeight()));
    g.drawFittedText (label.getText(), area, label.getJustificationType(), maxLines, 1.0f);

    // The outline covers the whole bounds, not just the text area, and fades by the same factor as
    // the text.
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alphaFactor));
    g.drawRect (label.getLocalBounds());
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    const auto& props = label.getProperties();
    // boldProperty selects boldLabelFont, which is built from the semi-bold font.
    const auto font = (bool) props.getWithDefault (boldProperty, false) ? boldLabelFont : labelFont;
    auto basis = (float) label.getHeight();

    // A positive fontScaleProperty overrides every rule below: the height is scale × label height,
    // so 0.5 on a 30-pixel label gives 15.
    const auto fontScale = (double) props.getWithDefault (fontScaleProperty, 0.0);
    if (fontScale > 0.0)
        return font.withHeight ((float) fontScale * basis);

    // Inside a slider the factor is 0.6 for vertical styles and 0.9 otherwise. A label marked
    // vertical measures against its width instead, so width 40 in a vertical slider gives 24.
    if (auto* slider = label.findParentComponentOfClass<juce::Slider>())
    {
        if ((bool) props.getWithDefault (verticalProperty, false))
            basis = (float) label.getWidth();
        return font.withHeight (basis * (isVerticalStyle (slider->getSliderStyle()) ? 0.6f : 0.9f));
    }

    // Labels inside a tooltip display use 60% of their height, and all other labels use 80%.
    if (isInsideMarked (label, tooltipDisplayMarker))
        return font.withHeight (basis * 0.6f);

    return font.withHeight (basis * 0.8f);
}

juce::BorderSize<int> LookAndFeel::getLabelBorderSize (juce::Label&)
{
    // No border, so drawLabelText uses the label's whole bounds as its text area.
    return {};
}

bool LookAndFeel::isInsideMarked (const juce::Component& component, const juce::Identifier& marker)
{
    // Walks from the component itself up through every ancestor; the first one whose marker is
    // true ends the search.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if ((bool) c->getProperties().getWithDefault (marker, false))
            return true;
    return false;
}

//==============================================================================
LookAndFeel::MyCaretComponent::MyCaretComponent (juce::Component* keyFocusOwner, int caretWidth)
    : juce::CaretComponent (keyFocusOwner),
      width (juce::jmax (0, caretWidth))
{
}

void LookAndFeel::MyCaretComponent::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    juce::CaretComponent::setCaretPosition (characterArea);
    // The base class places the caret first; then the bounds are narrowed to the fixed width,
    // keeping the character area's position and height.
    setBounds (characterArea.withWidth (width));
}
} // namespace mv::pluginCore
