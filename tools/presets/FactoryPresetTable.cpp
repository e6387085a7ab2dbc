/*
 * Holds the factory preset list as a static table of folder, name, parameter settings and expected
 * outcome, and maps preset files back to its entries. getPresets builds the table on its first
 * call and returns the same vector every time, so pointers from find stay valid. relativePath
 * turns an entry into a folder-and-name path with the processor's preset extension, and find
 * compares that path with a file's path relative to a library folder. describe gives a Shift value
 * as a word.
 */
#include "FactoryPresetTable.h"

#include "OrynAudioProcessor.h"
#include "OrynParamIDs.h"

namespace
{
namespace id = OrynParamIDs;
using Shift = FactoryPresetTable::Shift;

// Interval indices of the pitch branches.
constexpr float octaveDown = 0.0f;
// Each setting pairs an ID with a float, so these index values are written as floats too.
constexpr float tenCentsDown = 12.0f;
constexpr float unison = 13.0f;
constexpr float tenCentsUp = 14.0f;
constexpr float fifthUp = 21.0f;
constexpr float octaveUp = 26.0f;
constexpr float twoOctavesUp = 28.0f;

// Note indices of the synced pre-delay.
constexpr float eighthNote = 9.0f;

// Values for two-valued settings such as the sync option, the reverse switches and the dry switch.
constexpr float on = 1.0f;
constexpr float off = 0.0f;
} // namespace

// The function-local static is built once, on the first call, with thread-safe initialisation, and
// references into it stay valid until the program exits. The Init entry has an empty folder and no
// settings, so its file sits at the library root and loading it leaves every parameter at its
// default.
const std::vector<FactoryPresetTable::Preset>& FactoryPresetTable::getPresets()
{
    // Intent: { RT60 range in s, shift, centroid range in Hz, frozen sustain in s }.
    // The wet signal reaches the output only through the three branches, so every preset
    // keeps at least one branch sounding; plain rooms use the first pitch branch at unison.
    // One preset in three lines: folder and name, values, intent.
    // clang-format off
    static const std::vector<Preset> presets{
        { "", "Init", {}, { { 3.5, 8.0 }, Shift::pitch, { 3700.0, 6000.0 } } },

        { "Halls", "Small Chamber",
          { { id::predelayFreeTime, 8.0f }, { id::feedback, 30.0f }, { id::size, 20.0f }, { id::diffusion, 70.0f }, { id::lowCut, 120.0f }, { id::hiCut, 9000.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift2Gain, 0.0f }, { id::width, 80.0f }, { id::mod, 20.0f }, { id::dry, -4.0f }, { id::wet, -6.0f } },
          { { 0.4, 1.2 }, Shift::none, { 2200.0, 3600.0 } } },
        { "Halls", "Concert Hall",
          { { id::predelayFreeTime, 25.0f }, { id::feedback, 55.0f }, { id::size, 60.0f }, { id::diffusion, 85.0f }, { id::lowCut, 80.0f }, { id::hiCut, 8000.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift2Gain, 0.0f }, { id::mod, 30.0f }, { id::dry, -4.0f }, { id::wet, -6.0f } },
          { { 2.2, 4.5 }, Shift::none, { 1800.0, 2900.0 } } },
        { "Halls", "Cathedral",
          { { id::predelayFreeTime, 45.0f }, { id::feedback, 80.0f }, { id::size, 100.0f }, { id::lowCut, 60.0f }, { id::hiCut, 6000.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift2Gain, 0.0f }, { id::mod, 40.0f }, { id::wet, -5.0f } },
          { { 9.0, 20.0 }, Shift::none, { 1400.0, 2300.0 } } },
        { "Halls", "Dark Vault",
          { { id::predelayFreeTime, 60.0f }, { id::feedback, 65.0f }, { id::size, 80.0f }, { id::lowCut, 40.0f }, { id::hiCut, 2500.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift2Gain, 0.0f }, { id::mod, 55.0f }, { id::wet, -4.0f } },
          { { 4.5, 9.0 }, Shift::none, { 900.0, 1600.0 } } },
        { "Halls", "Synced Plate 1-8",
          { { id::predelaySyncOption, on }, { id::predelayNoteTime, eighthNote }, { id::feedback, 40.0f }, { id::size, 35.0f }, { id::lowCut, 200.0f }, { id::hiCut, 16000.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift2Gain, 0.0f }, { id::mod, 25.0f }, { id::dry, -4.0f }, { id::wet, -6.0f } },
          { { 1.2, 2.6 }, Shift::none, { 2800.0, 4500.0 } } },

        { "Shimmer", "Classic Shimmer",
          { { id::feedback, 70.0f }, { id::size, 90.0f }, { id::pitchNote1, octaveUp }, { id::pitchShift1Gain, 70.0f }, { id::pitchNote2, unison }, { id::pitchShift2Gain, 60.0f }, { id::lowCut, 200.0f }, { id::hiCut, 12000.0f }, { id::dry, -3.0f }, { id::wet, -6.0f } },
          { { 6.0, 14.0 }, Shift::pitch, { 2500.0, 4000.0 } } },
        { "Shimmer", "Octave Cascade",
          { { id::feedback, 75.0f }, { id::size, 95.0f }, { id::pitchNote1, octaveUp }, { id::pitchShift1Gain, 85.0f }, { id::pitchNote2, twoOctavesUp }, { id::pitchShift2Gain, 60.0f }, { id::lowCut, 250.0f }, { id::hiCut, 14000.0f }, { id::mod, 60.0f } },
          { { 6.0, 14.0 }, Shift::pitch, { 3600.0, 5800.0 } } },
        { "Shimmer", "Fifth Heaven",
          { { id::feedback, 70.0f }, { id::size, 85.0f }, { id::pitchNote1, fifthUp }, { id::pitchShift1Gain, 70.0f }, { id::pitchNote2, octaveUp }, { id::pitchShift2Gain, 50.0f }, { id::lowCut, 180.0f }, { id::hiCut, 11000.0f } },
          { { 5.5, 12.0 }, Shift::pitch, { 3200.0, 5000.0 } } },
        { "Shimmer", "Sub Shimmer",
          { { id::feedback, 65.0f }, { id::size, 85.0f }, { id::pitchNote1, octaveDown }, { id::pitchShift1Gain, 70.0f }, { id::pitchNote2, octaveUp }, { id::pitchShift2Gain, 40.0f }, { id::lowCut, 40.0f }, { id::hiCut, 8000.0f } },
          { { 5.0, 10.0 }, Shift::pitch, { 2200.0, 3700.0 } } },
        { "Shimmer", "Reverse Bloom",
          { { id::predelayFreeTime, 30.0f }, { id::feedback, 65.0f }, { id::pitchNote1, octaveUp }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift1Reverse, on }, { id::pitchNote2, fifthUp }, { id::pitchShift2Gain, 50.0f }, { id::pitchShift2Reverse, on }, { id::lowCut, 150.0f } },
          { { 9.0, 20.0 }, Shift::pitch, { 3800.0, 6000.0 } } },

        // Built to be frozen: long feedback and open loop filters, freeze off at load so that
        // the tank fills with what is played; switching Freeze on then holds it. Feedback stays
        // below 90 % where a unison branch sounds: its loop then rings near 1.2 kHz.
        { "Frozen", "Glass Pad - hit Freeze",
          { { id::feedback, 75.0f }, { id::size, 100.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchNote2, octaveUp }, { id::pitchShift2Gain, 30.0f }, { id::lowCut, 30.0f }, { id::hiCut, 16000.0f }, { id::mod, 40.0f } },
          { { 8.0, 16.0 }, Shift::pitch, { 2200.0, 3500.0 }, 3.5 } },
        { "Frozen", "Ice Field - hit Freeze",
          { { id::feedback, 90.0f }, { id::size, 100.0f }, { id::pitchNote1, octaveUp }, { id::pitchShift1Gain, 50.0f }, { id::pitchNote2, twoOctavesUp }, { id::pitchShift2Gain, 30.0f }, { id::lowCut, 120.0f }, { id::hiCut, 18000.0f }, { id::mod, 70.0f } },
          { { 10.0, 25.0 }, Shift::pitch, { 4000.0, 6300.0 }, 3.5 } },
        { "Frozen", "Infinite Drone - hit Freeze",
          { { id::feedback, 85.0f }, { id::size, 100.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 70.0f }, { id::pitchNote2, octaveDown }, { id::pitchShift2Gain, 50.0f }, { id::lowCut, 20.0f }, { id::hiCut, 10000.0f }, { id::mod, 20.0f }, { id::wet, -8.0f } },
          { { 10.0, 22.0 }, Shift::pitch, { 1700.0, 2700.0 }, 3.5 } },
        { "Frozen", "Wet Wash - hit Freeze",
          { { id::feedback, 80.0f }, { id::size, 100.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 70.0f }, { id::pitchShift2Gain, 0.0f }, { id::lowCut, 25.0f }, { id::hiCut, 14000.0f }, { id::dryEnabled, off }, { id::wet, -6.0f } },
          { { 9.0, 18.0 }, Shift::none, { 1900.0, 3000.0 }, 3.5 } },

        { "Textures", "Barber Pole",
          { { id::feedback, 75.0f }, { id::size, 85.0f }, { id::pitchShift1Gain, 0.0f }, { id::pitchShift2Gain, 0.0f }, { id::freqShiftFreq, 7.0f }, { id::freqShiftGain, 70.0f }, { id::mod, 30.0f } },
          { { 6.0, 13.0 }, Shift::frequency, { 2800.0, 4600.0 } } },
        { "Textures", "Metallic Drift",
          { { id::feedback, 55.0f }, { id::size, 60.0f }, { id::diffusion, 60.0f }, { id::hiCut, 12000.0f }, { id::pitchShift1Gain, 0.0f }, { id::pitchShift2Gain, 0.0f }, { id::freqShiftFreq, 150.0f }, { id::freqShiftGain, 60.0f } },
          { { 2.0, 4.5 }, Shift::frequency, { 2800.0, 4500.0 } } },
        { "Textures", "Down Spiral",
          { { id::feedback, 72.0f }, { id::size, 90.0f }, { id::hiCut, 6000.0f }, { id::pitchNote1, octaveDown }, { id::pitchShift1Gain, 30.0f }, { id::pitchShift2Gain, 0.0f }, { id::freqShiftFreq, -12.0f }, { id::freqShiftGain, 60.0f } },
          { { 6.0, 13.0 }, Shift::frequency, { 2000.0, 3300.0 } } },
        { "Textures", "Narrow Haze",
          { { id::feedback, 60.0f }, { id::size, 70.0f }, { id::diffusion, 70.0f }, { id::lowCut, 300.0f }, { id::hiCut, 7000.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 80.0f }, { id::pitchShift2Gain, 0.0f }, { id::width, 25.0f }, { id::mod, 80.0f } },
          { { 3.0, 6.0 }, Shift::none, { 2000.0, 3300.0 } } },
        { "Textures", "Reverse Swell",
          { { id::predelayFreeTime, 80.0f }, { id::feedback, 55.0f }, { id::size, 70.0f }, { id::pitchNote1, unison }, { id::pitchShift1Gain, 70.0f }, { id::pitchShift1Reverse, on }, { id::pitchNote2, octaveUp }, { id::pitchShift2Gain, 30.0f }, { id::pitchShift2Reverse, on } },
          { { 5.0, 11.0 }, Shift::pitch, { 3700.0, 5900.0 } } },
        { "Textures", "Detuned Chorus Space",
          { { id::feedback, 45.0f }, { id::size, 65.0f }, { id::pitchNote1, tenCentsUp }, { id::pitchShift1Gain, 60.0f }, { id::pitchNote2, tenCentsDown }, { id::pitchShift2Gain, 60.0f }, { id::mod, 70.0f } },
          { { 3.0, 6.0 }, Shift::pitch, { 3500.0, 5600.0 } } },
    };
    // clang-format on

    return presets;
}

juce::String FactoryPresetTable::Preset::relativePath() const
{
    // For folder "Halls" and name "Cathedral" the result is "Halls/Cathedral" followed by
    // presetExtension.
    const auto file = juce::String (name) + OrynAudioProcessor::presetExtension;
    // A forward slash is always used, whatever the platform, which is why find turns backslashes
    // into forward slashes.
    return juce::String (folder).isEmpty() ? file : juce::String (folder) + "/" + file;
}

const FactoryPresetTable::Preset* FactoryPresetTable::find (const juce::File& library, const juce::File& file)
{
    // getRelativePathFrom uses backslashes on Windows, so they are replaced before comparing. The
    // comparison is exact and case-sensitive: a renamed or differently cased file, or one outside
    // the library whose path starts with "..", matches no entry.
    const auto relative = file.getRelativePathFrom (library).replaceCharacter ('\\', '/');
    // A linear search returns the first entry whose path matches.
    for (const auto& preset : getPresets())
        if (preset.relativePath() == relative)
            return &preset;
    // A null result means the file is not a factory preset.
    return nullptr;
}

const char* FactoryPresetTable::describe (Shift shift) noexcept
{
    // The switch has a case for each enumerator and no default, so compilers can warn when a Shift
    // value is added without a case here.
    switch (shift)
    {
        case Shift::pitch:
            return "pitch";
        case Shift::frequency:
            return "frequency";
        // none breaks out to the shared return below, which also covers any value outside the
        // enumeration.
        case Shift::none:
            break;
    }
    return "none";
}
