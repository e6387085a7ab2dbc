#pragma once

#include "processor/ProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** The maker's shared look and feel: the embedded typefaces (also the default sans-serif
    face, so that machines without system fonts still draw text), the current editor size,
    default colours of the maker's components and a few drawing methods common to every
    product. Products derive their own look from it. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    struct FontHolder;

private:
    // First, so that the font references below can be bound to it.
    FontHolder& sharedFonts;

public:
    /** The four interface fonts, built once per process from the embedded data. */
    struct FontHolder
    {
        explicit FontHolder (const ProductInfo::Fonts& data);

        juce::Font regular, semiBold, bold, mono;
        juce::Typeface::Ptr regularFace, boldFace;
    };

    /** The fonts are taken from the given data when this is the first instance in the
        process; later instances share the fonts the first one built. */
    explicit LookAndFeel (const ProductInfo::Fonts& fonts);
    ~LookAndFeel() override;

    /** A typeface from embedded font data, or nothing when the data is no usable font. */
    static juce::Typeface::Ptr createTypeface (const EmbeddedData& data);

    static int getFontHolderUseCount() noexcept;

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file, const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected, int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    juce::Font getPopupMenuFont() override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;

    //==============================================================================
    /** A text caret of fixed width. */
    class MyCaretComponent : public juce::CaretComponent
    {
    public:
        MyCaretComponent (juce::Component* keyFocusOwner, int caretWidth);
        void setCaretPosition (const juce::Rectangle<int>& characterArea) override;

    private:
        int width;
    };

    /** True when the component or one of its ancestors carries the given marker property. */
    static bool isInsideMarked (const juce::Component& component, const juce::Identifier& marker);

    // Set by the editor on every resize; some fonts follow the editor's size.
    int editorHeight = 100;
    int editorWidth = 100;

    const juce::Font& regularFont;
    const juce::Font& semiBoldFont;
    const juce::Font& boldFont;
    const juce::Font& monoFont;

    juce::Font labelFont;
    juce::Font boldLabelFont;

    // Markers (component properties) for the maker's panels whose children draw differently.
    static inline const juce::Identifier headerMarker{ "pluginHeader" };
    static inline const juce::Identifier tooltipDisplayMarker{ "tooltipDisplay" };
    // Drawing variants chosen by component properties.
    static inline const juce::Identifier boldProperty{ "bold" };
    static inline const juce::Identifier fontScaleProperty{ "fontScale" };
    static inline const juce::Identifier verticalProperty{ "vertical" };
    static inline const juce::Identifier noFolderIconProperty{ "noFolderIcon" };

    static constexpr juce::uint32 baseBackground = 0xff111111;
    static constexpr juce::uint32 baseText = 0xffeeeeee;

protected:
    /** The label's fitted text and outline, with the text area moved by textShiftX. */
    void drawLabelText (juce::Graphics&, juce::Label&, juce::Colour textColour, float alphaFactor, int textShiftX);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace mv::pluginCore
