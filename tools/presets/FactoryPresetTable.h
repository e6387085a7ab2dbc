#pragma once

#include <juce_core/juce_core.h>

/** The designed factory presets: each a folder, a name, the parameters that differ from their
    defaults (plain values in the parameters' own units) and what the preset is meant to do,
    in numbers that a render of it can be held to. */
struct FactoryPresetTable
{
    /** What the wet signal does to the pitch of what it is fed. */
    enum class Shift
    {
        none, // plain reverb: every sounding branch unshifted
        pitch, // a pitch branch away from unison
        frequency // the frequency-shift branch away from 0 Hz
    };

    struct Range
    {
        double low = 0.0, high = 0.0;

        bool isDeclared() const noexcept { return low > 0.0 && high >= low; }
        bool contains (double x) const noexcept { return x >= low && x <= high; }
    };

    /** Measured on the audition render (PresetAudition): the tail after a noise burst. */
    struct Intent
    {
        Range decaySeconds; // RT60 of the tail
        Shift shift = Shift::none;
        Range centroidHz; // brightness of the tail's first 1.5 s
        double frozenSustainSeconds = 0.0; // pads: holds within 10 dB this long after Freeze; 0 otherwise

        bool isDeclared() const noexcept { return decaySeconds.isDeclared() && centroidHz.isDeclared(); }
    };

    struct Preset
    {
        const char* folder; // empty for the Init preset, which lies in the library's root
        const char* name;
        std::vector<std::pair<const char*, float>> values;
        Intent intent;

        juce::String relativePath() const;
    };

    /** Init first, then the designed presets. */
    static const std::vector<Preset>& getPresets();

    /** The entry for a file below the library folder; nullptr when the table has none. */
    static const Preset* find (const juce::File& library, const juce::File& file);

    static const char* describe (Shift shift) noexcept;
};
