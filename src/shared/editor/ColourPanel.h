#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** An opaque panel filled with one colour from the look and feel: the background of a
    region of the editor until its contents are added on top. */
class ColourPanel : public juce::Component
{
public:
    explicit ColourPanel (int fillColourId) : colourId (fillColourId) { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (colourId)); }

    int getFillColourId() const noexcept { return colourId; }

private:
    int colourId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPanel)
};
} // namespace mv::pluginCore
