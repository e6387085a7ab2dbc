#pragma once

#include "SharedColourIds.h"
#include "TooltipDisplayComponent.h"

namespace mv::pluginCore
{
/** The strip at the bottom of the editor, carrying the tooltip line. The square at its
    right end stays free for the editor's corner resizer. */
class PluginFooterComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::pluginFooter::background
    };

    PluginFooterComponent();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;

    TooltipDisplayComponent& getTooltipDisplay() noexcept { return tooltipDisplay; }

private:
    TooltipDisplayComponent tooltipDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFooterComponent)
};
} // namespace mv::pluginCore
