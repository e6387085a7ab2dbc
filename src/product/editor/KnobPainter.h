#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints Oryn's rotary sliders: the ring knob with its value arc and rounded caps, and the
    button variant with its up/down arrows. */
class KnobPainter
{
public:
    struct Angles
    {
        float start, end, current; // radians, clockwise from 12 o'clock
    };

    /** A ring in the square with the value arc from the start (or the reset value of a
        "centered" slider) to the current angle. */
    static void drawKnob (juce::Graphics&, juce::Slider&, juce::Rectangle<float> square, Angles angles, juce::Colour valueColour, juce::Colour surfaceColour, bool hovered, float hoverLevel, float alphaFactor);

    /** A rounded button filling the area, with an up/down arrow pair at its right. */
    static void drawButtonSlider (juce::Graphics&, juce::Slider&, juce::Rectangle<float> area, juce::Colour valueColour, juce::Colour faceColour, bool hovered, float hoverLevel);
};
