/*
 * Checks the Oryn look and feel against fixed tables of colours and fonts, and a few drawing
 * rules. Colour, font-size and shadow cases are table-driven, so a failing row names itself in the
 * message; drawing tests render into a clear ARGB image and check one pixel or whether anything
 * was drawn at all. Each test that needs a look and feel builds its own ProductLook with the
 * product's embedded fonts, and the broken-font test requires that no font holder is in use when
 * it starts.
 */
#include "EditorTestSupport.h"

#include "OrynProductInfo.h"
#include "editor/PointerState.h"
#include "editor/SharedColourIds.h"

#include <gtest/gtest.h>

using mv::pluginCore::PointerState;
namespace ids = mv::pluginCore::colourIds;

namespace
{
/** A look and feel of its own for a test, with the product's fonts. */
struct ProductLook
{
    // Built from the product's embedded font resources, so font names and text measurements come
    // from them.
    mv::pluginCore::SharedLookAndFeel<OrynLookAndFeel> look{ OrynProductInfo::get().fonts };
    OrynLookAndFeel& operator*() const { return look.get(); }
};

//==============================================================================
struct ColourCase
{
    // Used as the suffix of the generated test name.
    const char* name;
    int colourId;
    juce::uint32 expected;
};

class OrynColours : public testing::TestWithParam<ColourCase>
{
};

TEST_P (OrynColours, MatchTheTable)
{
    ProductLook look;
    // On failure the actual ARGB is printed in hex, for comparison with the table.
    EXPECT_EQ ((*look).findColour (GetParam().colourId).getARGB(), GetParam().expected)
        << juce::String::toHexString ((int) (*look).findColour (GetParam().colourId).getARGB());
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    OrynColours,
    testing::Values (
        ColourCase{ "changeLogBackground", ids::updateChangeLog::background, 0xff343434 },
        ColourCase{ "changeLogText", ids::updateChangeLog::text, 0xffffffff },
        ColourCase{ "displayTextBackground", ids::displayText::background, 0xff292929 },
        ColourCase{ "displayTextText", ids::displayText::text, 0xffffffff },
        ColourCase{ "tooltipBackground", ids::tooltipDisplay::background, 0xff3a3a3a },
        ColourCase{ "tooltipText", ids::tooltipDisplay::text, 0xffb6b6b6 },
        ColourCase{ "tooltipBoldText", ids::tooltipDisplay::boldText, 0xffffffff },
        ColourCase{ "tooltipDefaultText", ids::tooltipDisplay::defaultText, 0xfff08080 },
        ColourCase{ "headerBackground", ids::pluginHeader::background, 0xff373737 },
        ColourCase{ "footerBackground", ids::pluginFooter::background, 0xff373737 },
        ColourCase{ "presetsBarBackground", ids::presetsBar::background, 0xff373737 },
        ColourCase{ "drawableButtonBackground", juce::DrawableButton::backgroundColourId, 0x00000000 },
        ColourCase{ "drawableButtonBackgroundOn", juce::DrawableButton::backgroundOnColourId, 0x00000000 },
        ColourCase{ "labelBackground", juce::Label::backgroundColourId, 0x00000000 },
        ColourCase{ "labelText", juce::Label::textColourId, 0xffc4e3ed },
        ColourCase{ "textButton", juce::TextButton::buttonColourId, 0xff3a3a3a },
        ColourCase{ "textButtonOn", juce::TextButton::buttonOnColourId, 0xffc4e3ed },
        ColourCase{ "textButtonTextOff", juce::TextButton::textColourOffId, 0xffc4e3ed },
        ColourCase{ "textButtonTextOn", juce::TextButton::textColourOnId, 0xff3a3a3a },
        ColourCase{ "toggleText", juce::ToggleButton::textColourId, 0xffc4e3ed },
        ColourCase{ "sliderBackground", juce::Slider::backgroundColourId, 0xff3a3a3a },
        ColourCase{ "sliderTrack", juce::Slider::trackColourId, 0xff585858 },
        ColourCase{ "sliderThumb", juce::Slider::thumbColourId, 0xffc4e3ed },
        ColourCase{ "sliderTextBoxOutline", juce::Slider::textBoxOutlineColourId, 0x00000000 },
        ColourCase{ "sliderTextBoxHighlight", juce::Slider::textBoxHighlightColourId, 0xffc4e3ed },
        ColourCase{ "comboBackground", juce::ComboBox::backgroundColourId, 0x00000000 },
        ColourCase{ "comboOutline", juce::ComboBox::outlineColourId, 0x00000000 },
        ColourCase{ "comboButton", juce::ComboBox::buttonColourId, 0x00000000 },
        ColourCase{ "comboArrow", juce::ComboBox::arrowColourId, 0x00000000 },
        ColourCase{ "comboText", juce::ComboBox::textColourId, 0xffffa500 },
        ColourCase{ "popupBackground", juce::PopupMenu::backgroundColourId, 0xfa373737 },
        ColourCase{ "popupText", juce::PopupMenu::textColourId, 0xffebebeb },
        ColourCase{ "popupHeaderText", juce::PopupMenu::headerTextColourId, 0xff3a3a3a },
        ColourCase{ "popupHighlight", juce::PopupMenu::highlightedBackgroundColourId, 0xffc4e3ed },
        ColourCase{ "popupHighlightedText", juce::PopupMenu::highlightedTextColourId, 0xff3a3a3a },
        ColourCase{ "scrollBarThumb", juce::ScrollBar::thumbColourId, 0xff626262 }),
    [] (const testing::TestParamInfo<ColourCase>& testCase)
    { return std::string (testCase.param.name); });

// The base look and feel with the same fonts; its defaults differ from the Oryn table above except
// for the tooltip default text and the transparent drawable button background.
TEST (SharedColours, BaseDefaultsMatchTheTable)
{
    mv::pluginCore::SharedLookAndFeel<mv::pluginCore::LookAndFeel> shared (OrynProductInfo::get().fonts);
    const std::pair<int, juce::uint32> table[] = {
        { ids::updateChangeLog::background, 0xff111111 },
        { ids::updateChangeLog::text, 0xffeeeeee },
        { ids::displayText::background, 0xff0c0c0c },
        { ids::displayText::text, 0xffeeeeee },
        { ids::tooltipDisplay::background, 0xff111111 },
        { ids::tooltipDisplay::text, 0xffaaaaaa },
        { ids::tooltipDisplay::boldText, 0xfff2f2f2 },
        { ids::tooltipDisplay::defaultText, 0xfff08080 },
        { ids::pluginHeader::background, 0xff111111 },
        { ids::pluginFooter::background, 0xff111111 },
        { ids::presetsBar::background, 0xff111111 },
        { juce::DrawableButton::backgroundColourId, 0x00000000 },
    };
    for (const auto& [id, expected] : table)
        EXPECT_EQ (shared->findColour (id).getARGB(), expected) << juce::String::toHexString (id);
}

//==============================================================================
TEST (OrynFonts, PopupMenuFontFollowsTheEditorWidthButNeverBelow11)
{
    ProductLook look;
    // The popup font is the editor width over 40 with a floor of 11: 480 gives 12, 1050 gives
    // 26.25, and 440, 100, 0 and a negative width all give 11.
    const std::pair<int, float> table[] = { { 0, 11.0f }, { 100, 11.0f }, { 440, 11.0f }, { 480, 12.0f }, { 1050, 26.25f }, { -300, 11.0f } };
    for (const auto& [width, expected] : table)
    {
        (*look).editorWidth = width;
        EXPECT_FLOAT_EQ ((*look).getPopupMenuFont().getHeight(), expected) << "editor width " << width;
    }
}

TEST (OrynFonts, EmbeddedFontsLoadAndBecomeTheDefaultSansSerif)
{
    const auto& fonts = OrynProductInfo::get().fonts;
    // Each of the four embedded resources must parse into a typeface.
    for (const auto* data : { &fonts.regular, &fonts.semiBold, &fonts.bold, &fonts.mono })
        EXPECT_NE (mv::pluginCore::LookAndFeel::createTypeface (*data), nullptr);

    ProductLook look;
    EXPECT_EQ ((*look).labelFont.getTypefaceName(), "Barlow");
    EXPECT_EQ ((*look).monoFont.getTypefaceName(), "JetBrains Mono");
    EXPECT_FLOAT_EQ ((*look).labelFont.getHeight(), 14.0f);
    // A font asked for with no name resolves to Barlow through this look and feel.
    EXPECT_EQ ((*look).getTypefaceForFont (juce::Font (12.0f))->getName(), "Barlow");
    // With the look and feel installed, plain text measures with Barlow, not with nothing.
    EXPECT_GT (juce::Font (14.0f).getStringWidthFloat ("Oryn"), 0.0f);
}

TEST (OrynFonts, BrokenFontDataFallsBackToTheFrameworkDefault)
{
    // Requires that no font holder is in use before this test builds a look and feel from broken
    // data.
    ASSERT_EQ (mv::pluginCore::LookAndFeel::getFontHolderUseCount(), 0);
    const char zeros[64] = {};
    const char garbage[] = "\x00\x01\x00\x00 not a font at all, only its first four bytes";

    // An empty block, a zero-length one, a zeroed buffer and a short non-font byte string must
    // each give a null typeface.
    EXPECT_EQ (mv::pluginCore::LookAndFeel::createTypeface ({}), nullptr);
    EXPECT_EQ (mv::pluginCore::LookAndFeel::createTypeface ({ zeros, 0 }), nullptr);
    EXPECT_EQ (mv::pluginCore::LookAndFeel::createTypeface ({ zeros, (int) sizeof (zeros) }), nullptr);
    EXPECT_EQ (mv::pluginCore::LookAndFeel::createTypeface ({ garbage, (int) sizeof (garbage) }), nullptr);

    // A look and feel whose every font resource is empty still works and draws with the default face.
    mv::pluginCore::ProductInfo::Fonts empty;
    // Only the regular face is set, to zero bytes; the other faces keep their defaults.
    empty.regular = { zeros, 0 };
    mv::pluginCore::SharedLookAndFeel<OrynLookAndFeel> look (empty);
    // With no usable regular face the label font falls back to the framework's default sans serif
    // name.
    EXPECT_EQ (look->labelFont.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_NE (look->getTypefaceForFont (juce::Font (12.0f)), nullptr);

    juce::Image image (juce::Image::ARGB, 80, 20, true);
    juce::Graphics g (image);
    juce::Label label ({}, "text");
    label.setSize (80, 20);
    // No expectation: drawing a label with the fallback face only has to complete.
    look->drawLabel (g, label);
}

//==============================================================================
bool hasAnyVisiblePixel (const juce::Image& image)
{
    // Stops at the first pixel with non-zero alpha.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

juce::Image drawButtonBackground (OrynLookAndFeel& look, juce::TextButton& button)
{
    // A fresh cleared image per call, so each check sees only this one draw.
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    // Uses the button's own colour, neither highlighted nor down.
    look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), false, false);
    return image;
}

TEST (OrynDrawing, DisabledTextButtonDrawsNoBackground)
{
    ProductLook look;
    juce::TextButton button ("Save");
    button.setSize (80, 30);

    EXPECT_TRUE (hasAnyVisiblePixel (drawButtonBackground (*look, button)));
    button.setEnabled (false);
    // Disabled, the same button leaves every pixel transparent.
    EXPECT_FALSE (hasAnyVisiblePixel (drawButtonBackground (*look, button)));
}

TEST (OrynDrawing, ShadowOffsetFollowsThePointer)
{
    struct Case
    {
        const char* name;
        bool enabled, over, down;
        juce::ModifierKeys modifiers;
        juce::Point<int> expected;
    };
    const juce::ModifierKeys none;
    const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
    const juce::ModifierKeys resetCombination (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier
                                               | juce::ModifierKeys::commandModifier);
    // Rows read enabled, over, down, modifiers, expected offset: hovering lifts the shadow to (1,
    // 2), a plain press or a disabled control flattens it to (0, 0), and a right click or the
    // ctrl-alt-command chord keeps the resting (1, 1) even while down.
    const Case cases[] = {
        { "disabled", false, true, true, none, { 0, 0 } },
        { "resting", true, false, false, none, { 1, 1 } },
        { "hovered", true, true, false, none, { 1, 2 } },
        { "pressed", true, true, true, none, { 0, 0 } },
        { "pressedAndDraggedAway", true, false, true, none, { 0, 0 } },
        { "rightClick", true, true, true, rightButton, { 1, 1 } },
        { "resetCombination", true, true, true, resetCombination, { 1, 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PointerState::shadowOffsetFor (c.enabled, c.over, c.down, c.modifiers), c.expected) << c.name;
}

TEST (OrynDrawing, ScrollBarWhoseContentFitsDrawsNoThumb)
{
    ProductLook look;
    juce::ScrollBar bar (true);
    bar.setRangeLimits (0.0, 100.0);
    bar.setCurrentRange (0.0, 100.0);
    juce::Image image (juce::Image::ARGB, 10, 100, true);
    juce::Graphics g (image);
    (*look).drawScrollbar (g, bar, 0, 0, 10, 100, true, 0, 100, false, false);
    EXPECT_FALSE (hasAnyVisiblePixel (image));

    bar.setCurrentRange (0.0, 50.0);
    (*look).drawScrollbar (g, bar, 0, 0, 10, 100, true, 0, 50, false, false);
    EXPECT_TRUE (hasAnyVisiblePixel (image));
}

TEST (OrynDrawing, KnobAtItsStartStillShowsTheStartCap)
{
    ProductLook look;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.0);
    slider.setSize (100, 100);

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    // The end angle is start + 1.5 pi, and the slider position 0 puts the value exactly at the
    // start.
    const auto start = juce::MathConstants<float>::pi * 1.25f;
    (*look).drawRotarySlider (g, 0, 0, 100, 100, 0.0f, start, start + juce::MathConstants<float>::pi * 1.5f, slider);

    // The cap sits on the ring's mid radius at the start angle, in the accent colour.
    const auto diameter = 96.0f, ring = 0.08f * diameter;
    // The ring is 0.08 x 96 = 7.68 thick, so its mid radius is 48 - 3.84 = 44.16; at 1.25 pi from
    // the centre (50, 50) this lands near (18.8, 81.2), pixel (19, 81).
    const auto cap = juce::Point<float> (50.0f, 50.0f).getPointOnCircumference (diameter / 2.0f - ring / 2.0f, start);
    const auto pixel = image.getPixelAt (juce::roundToInt (cap.x), juce::roundToInt (cap.y));
    // The cap must be drawn there in the opaque accent colour even though the value arc has no
    // length.
    EXPECT_EQ (pixel.getARGB(), (*look).blueColour.getARGB());
}
} // namespace
