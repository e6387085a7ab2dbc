#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main panel's icons as filled paths in the unit square (y down). */
struct PanelIcons
{
    /** A musical note: one head with a stem. */
    static juce::Path note();
    /** A six-armed snowflake. */
    static juce::Path snowflake();
    /** Two left-pointing triangles side by side. */
    static juce::Path reverse();
    /** A padlock with its shackle and keyhole. */
    static juce::Path padlock();

    /** The icon's colours for the five images a drawable button shows. */
    struct Colours
    {
        juce::Colour normal, over, down, normalOn, overOn;
    };

    /** Colours from a slider's track and thumb colours: hover brightens the track, on and
        pressed use the thumb. */
    static Colours coloursFor (juce::Colour track, juce::Colour thumb);

    /** Gives the button the icon in the five colours; the disabled, down-when-on and
        disabled-when-on images stay empty. */
    static void apply (juce::DrawableButton& button, const juce::Path& icon, const Colours& colours);
};
