#pragma once

// Placeholder until the product look and feel lands from the editor branch; replaced at merge.
#include <juce_gui_basics/juce_gui_basics.h>

class OrynLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Colour mainColour{ 0xff3a3a3a };
    juce::Colour blueColour{ 0xffc4e3ed };
};
