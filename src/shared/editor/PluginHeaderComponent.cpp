/*
 * Lays out and draws the editor's top strip. The constructor binds undo and redo to the undo
 * manager and both logos to onAboutRequested, then builds the icons. resized hands layout to a
 * look and feel that implements LookAndFeelMethods, else places everything by the size factors.
 * Icons are paths filled in shades contrasting with the background, so colourChanged rebuilds
 * them.
 */
#include "PluginHeaderComponent.h"

#include "LookAndFeel.h"
#include "StrokeLettering.h"

namespace mv::pluginCore
{
namespace
{
    int truncated (float factor, int length)
    {
        return (int) (factor * (float) length);
    }

    // The undo arrow's arc and head, in a box of about 1 × 0.9 units.
    constexpr float arrowThickness = 0.11f;
    constexpr float arrowHeadSize = 0.24f;
} // namespace

PluginHeaderComponent::PluginHeaderComponent (PresetsManager& presetsManager, juce::UndoManager* undo)
    : presetsBar (presetsManager), undoManager (undo), makerName (presetsManager.getMakerName())
{
    setOpaque (true);
    // Text buttons inside take the header's font size rule.
    getProperties().set (LookAndFeel::headerMarker, true);

    // The pointer is read at click time; a null undo manager makes both buttons do nothing.
    undoButton.onClick = [this]
    {
        if (undoManager != nullptr)
            undoManager->undo();
    };
    redoButton.onClick = [this]
    {
        if (undoManager != nullptr)
            undoManager->redo();
    };
    makerLogoButton.onClick = [this]
    {
        if (onAboutRequested)
            onAboutRequested();
    };
    // Both logos share one handler, which reads onAboutRequested when clicked, so the editor may
    // set it after construction.
    productLogoButton.onClick = makerLogoButton.onClick;

    addAndMakeVisible (presetsBar);
    for (auto* button : { &undoButton, &redoButton, &makerLogoButton, &productLogoButton })
    {
        button->setTriggeredOnMouseDown (true);
        addAndMakeVisible (button);
    }

    undoButton.setTooltip (TRANS ("Undo"));
    redoButton.setTooltip (TRANS ("Redo"));
    updateIcons();
}

PluginHeaderComponent::~PluginHeaderComponent()
{
    // Member destructors run before the Timer base's, so stopping here keeps timerCallback from
    // touching a destroyed presetsBar.
    stopTimer();
}

void PluginHeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void PluginHeaderComponent::resized()
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
    {
        // A look and feel that lays out the header takes over entirely; none of the factor layout
        // below runs.
        methods->positionHeaderComponents (*this, presetsBar, undoButton, redoButton, makerLogoButton, productLogoButton);
        return;
    }

    const auto w = getWidth(), h = getHeight();

    // For 600 × 60: margins 18 and 6, inner width 564, logo width 112, inner height 48; product
    // logo (18, 6, 56, 48), maker logo (470, 6, 112, 48).
    const auto sideMargin = truncated (sideMarginFactor, w);
    const auto topMargin = truncated (topMarginFactor, h);
    const auto innerWidth = juce::jmax (0, w - 2 * sideMargin);
    const auto logoWidth = truncated (logoWidthFactor, innerWidth);
    const auto innerHeight = juce::jmax (0, h - 2 * topMargin);

    const auto productWidth = juce::jmin (logoWidth / 2, innerWidth);
    productLogoButton.setBounds (sideMargin, topMargin, productWidth, innerHeight);

    const auto makerWidth = juce::jmin (logoWidth, innerWidth - productWidth);
    makerLogoButton.setBounds (sideMargin + innerWidth - makerWidth, topMargin, makerWidth, innerHeight);

    // For 600 × 60: bar area 360 from x = 120, inner side 82, top 9, area height 42, inner top 4,
    // giving (202, 13, 196, 34).
    const auto barSide = truncated (presetsBarSideFactor, w);
    const auto barArea = juce::jmax (0, w - 2 * barSide);
    const auto barInnerSide = truncated (presetsBarInnerSideFactor, barArea);
    const auto barTop = truncated (presetsBarTopFactor, h);
    const auto barAreaHeight = juce::jmax (0, h - 2 * barTop);
    const auto barInnerTop = truncated (presetsBarInnerTopFactor, barAreaHeight);
    presetsBar.setBounds (barSide + barInnerSide, barTop + barInnerTop, juce::jmax (0, barArea - 2 * barInnerSide), juce::jmax (0, barAreaHeight - 2 * barInnerTop));
}

void PluginHeaderComponent::colourChanged()
{
    updateIcons();
}

void PluginHeaderComponent::setIconImages (juce::DrawableButton& button, const juce::Path& icon, juce::Colour background)
{
    const auto makeImage = [&] (float contrast)
    {
        auto image = std::make_unique<juce::DrawablePath>();
        image->setPath (icon);
        image->setFill (background.contrasting (contrast));
        return image;
    };

    const auto normal = makeImage (iconNormalContrast);
    const auto over = makeImage (iconOverContrast);
    const auto down = makeImage (iconDownContrast);
    const auto overOn = makeImage (iconOverContrast);
    const auto downOn = makeImage (iconDownContrast);
    // No disabled image is given, and the toggled-on normal state reuses the pressed shade. The
    // button keeps its own copies, so the locals can go when the call ends.
    button.setImages (normal.get(), over.get(), down.get(), nullptr, down.get(), overOn.get(), downOn.get());
}

juce::Path PluginHeaderComponent::createUndoArrow()
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    // Over the top from the right-hand side to the left, ending in a head pointing down.
    juce::Path arc;
    // Angles run clockwise from twelve o'clock: from 0.6π, just below three o'clock, back to −0.5π
    // at nine o'clock, so the arc ends at (0.14, 0.55).
    arc.addCentredArc (0.5f, 0.55f, 0.36f, 0.32f, 0.0f, 0.6f * pi, -0.5f * pi, true);

    juce::Path arrow;
    juce::PathStrokeType (arrowThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (arrow, arc);

    // The head's point sits 0.144 below the arc's end at x = 0.14, with its base at y = 0.5
    // spanning about −0.004 to 0.284.
    const auto tip = juce::Point<float> (0.14f, 0.55f + arrowHeadSize * 0.6f);
    arrow.addTriangle (tip.x - arrowHeadSize * 0.6f, 0.5f, tip.x + arrowHeadSize * 0.6f, 0.5f, tip.x, tip.y);
    arrow.setUsingNonZeroWinding (true);
    return arrow;
}

void PluginHeaderComponent::setProductLogo (const juce::Path& logo)
{
    productLogo = logo;
    setIconImages (productLogoButton, productLogo, findColour (backgroundColourId));
}

void PluginHeaderComponent::updateIcons()
{
    const auto background = findColour (backgroundColourId);
    setIconImages (makerLogoButton, StrokeLettering::createWordmark (makerName), background);

    const auto undo = createUndoArrow();
    setIconImages (undoButton, undo, background);
    auto redo = undo;
    // Mirroring about x = 0 turns the arrow to the right for redo.
    redo.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    setIconImages (redoButton, redo, background);

    if (! productLogo.isEmpty())
        setIconImages (productLogoButton, productLogo, background);
}

void PluginHeaderComponent::timerCallback()
{
    // isMouseOver (true) counts the header's children too, so hovering the preset bar keeps the
    // arrows shown.
    const auto shouldShowArrows = isMouseOver (true) && presetsBar.isEnabled();
    presetsBar.getPreviousButton().setVisible (shouldShowArrows);
    presetsBar.getNextButton().setVisible (shouldShowArrows);
}
} // namespace mv::pluginCore
