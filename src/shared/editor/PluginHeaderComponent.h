#pragma once

#include "PresetsBar.h"
#include "SharedColourIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace mv::pluginCore
{
/** The strip at the top of the editor: the product's wordmark at the left, the maker's at
    the right (both open the about panel), the preset bar in the middle, and undo and redo
    buttons bound to the processor's undo manager. */
class PluginHeaderComponent : public juce::Component,
                              private juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::pluginHeader::background
    };

    /** A look and feel may implement this to lay out the header's buttons itself. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;
        virtual void positionHeaderComponents (PluginHeaderComponent& header, PresetsBar& presetsBar, juce::Button& undoButton, juce::Button& redoButton, juce::Button& makerLogoButton, juce::Button& productLogoButton) = 0;
    };

    /** undoManager may be null: undo and redo then do nothing. */
    PluginHeaderComponent (PresetsManager& presetsManager, juce::UndoManager* undoManager);
    ~PluginHeaderComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;

    /** Called by both logo buttons; the editor makes its about panel visible here. */
    std::function<void()> onAboutRequested;

    /** The product's wordmark for the left logo button, coloured like the other icons. */
    void setProductLogo (const juce::Path& logo);

    PresetsBar& getPresetsBar() noexcept { return presetsBar; }
    juce::DrawableButton& getUndoButton() noexcept { return undoButton; }
    juce::DrawableButton& getRedoButton() noexcept { return redoButton; }
    juce::DrawableButton& getMakerLogoButton() noexcept { return makerLogoButton; }
    juce::DrawableButton& getProductLogoButton() noexcept { return productLogoButton; }

    /** Gives a button one icon in the four shades of the header's icons. */
    static void setIconImages (juce::DrawableButton& button, const juce::Path& icon, juce::Colour background);

    /** A curved arrow turning back to the left; mirrored for redo. */
    static juce::Path createUndoArrow();

    // Icon shades: the header colour overlaid with its contrast at these opacities.
    static constexpr float iconNormalContrast = 0.8f;
    static constexpr float iconOverContrast = 0.65f;
    static constexpr float iconDownContrast = 0.75f;

    // Layout factors of the header's own size.
    static constexpr float sideMarginFactor = 0.03f;
    static constexpr float topMarginFactor = 0.1f;
    static constexpr float logoWidthFactor = 0.2f;
    static constexpr float presetsBarSideFactor = 0.2f;
    static constexpr float presetsBarInnerSideFactor = 0.23f;
    static constexpr float presetsBarTopFactor = 0.15f;
    static constexpr float presetsBarInnerTopFactor = 0.1f;

    /** Hides the preset arrows while the mouse is elsewhere; not started by default. */
    void timerCallback() override;

private:
    void updateIcons();

    PresetsBar presetsBar;
    juce::DrawableButton undoButton{ {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton redoButton{ {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton makerLogoButton{ {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton productLogoButton{ {}, juce::DrawableButton::ImageFitted };
    juce::UndoManager* undoManager = nullptr;
    juce::Path productLogo;
    const juce::String makerName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeaderComponent)
};
} // namespace mv::pluginCore
