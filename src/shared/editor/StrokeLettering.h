#pragma once

#include <juce_graphics/juce_graphics.h>

namespace mv::pluginCore
{
/** Capital letters drawn as strokes of even thickness with rounded ends: the lettering of
    the maker's and products' wordmarks, with no font needed. */
struct StrokeLettering
{
    /** The text's filled outline, letters 1 unit high. Letters without a drawing (and
        spaces) leave a gap. */
    static juce::Path createWordmark (const juce::String& text, float strokeThickness = defaultThickness, float letterGap = defaultLetterGap);

    /** Whether a letter has a drawing. */
    static bool canDraw (juce::juce_wchar letter);

    static constexpr float defaultThickness = 0.13f;
    static constexpr float defaultLetterGap = 0.3f;
    static constexpr float spaceWidth = 0.5f;
};
} // namespace mv::pluginCore
