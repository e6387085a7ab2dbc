// Every preset file of the factory library, played as a user would hear it and held to what
// the preset table says it is meant to do.

#include "FactoryPresetTable.h"
#include "IntervalTable.h"
#include "OrynAudioProcessor.h"
#include "PresetAudition.h"

#include <gtest/gtest.h>

namespace
{
// Root of the factory library, taken from the ORYN_FACTORY_PRESETS_DIR definition; every path in
// the tests is relative to it.
const juce::File library (ORYN_FACTORY_PRESETS_DIR);

// Well above -60 dBFS over the first second after a -6 dBFS burst: a tail, not leftovers.
constexpr double audibleTailDb = -40.0;
// The peak must stay below 1.0, that is below 0 dBFS.
constexpr float fullScale = 1.0f;
// Branch levels are in percent; a branch below 1 % counts as silent.
constexpr float silentBranchPercent = 1.0f;
constexpr float unshiftedSemitones = 0.0f;
// A frequency shift of 0.01 Hz or less, either sign, counts as no shift.
constexpr float unshiftedHertz = 0.01f;

/** Every preset file below the library, as paths relative to it. */
std::vector<std::string> libraryFiles()
{
    // Searched recursively for the processor's preset extension and sorted, so the instances and
    // their names come out in a stable order.
    juce::Array<juce::File> found;
    (void) library.findChildFiles (found, juce::File::findFiles, true, juce::String ("*") + OrynAudioProcessor::presetExtension);
    found.sort();

    std::vector<std::string> paths;
    for (const auto& file : found)
        paths.push_back (file.getRelativePathFrom (library).toStdString());
    return paths;
}

// A parameter such as "Halls/Big.mvpreset" loses everything from the last dot, and each character
// that is not a letter or digit becomes an underscore, giving "Halls_Big".
std::string caseName (const testing::TestParamInfo<std::string>& info)
{
    const auto name = juce::String (info.param).upToLastOccurrenceOf (".", false, false);
    juce::String result;
    for (auto c : name)
        result << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : juce::String ("_"));
    return result.toStdString();
}

/** The shift the loaded parameters produce: a branch that sounds and moves away from unison. */
FactoryPresetTable::Shift shiftOf (const juce::File& file)
{
    // A fresh processor, so the shift is read from the file's values alone.
    OrynAudioProcessor processor;
    processor.getPresetsManager().loadPreset (file);
    const auto parameters = processor.readEngineParameters();

    // A pitch branch counts when its level is at least 1 % and it either plays reversed (reverse
    // at 0.5 or more) or its note maps to a nonzero semitone count.
    const auto pitchShifts = [] (float level, float note, float reverse)
    { return level >= silentBranchPercent && (reverse >= 0.5f || IntervalTable::semitonesFor (note) != unshiftedSemitones); };

    // Frequency is tested first, so a preset whose frequency and pitch branches both sound is
    // classed as frequency.
    if (parameters.freqShiftGain >= silentBranchPercent && std::abs (parameters.freqShiftFreq) > unshiftedHertz)
        return FactoryPresetTable::Shift::frequency;
    if (pitchShifts (parameters.pitchShift1Gain, parameters.pitchNote1, parameters.pitchShift1Reverse)
        || pitchShifts (parameters.pitchShift2Gain, parameters.pitchNote2, parameters.pitchShift2Reverse))
        return FactoryPresetTable::Shift::pitch;
    return FactoryPresetTable::Shift::none;
}

class FactoryPresetAudition : public testing::TestWithParam<std::string>
{
};

TEST (FactoryPresetLibrary, HasPresetsToAudition)
{
    // The library must hold at least 21 preset files.
    EXPECT_GE (libraryFiles().size(), (size_t) 21);
}

TEST_P (FactoryPresetAudition, SoundsAsItsTableEntryPromises)
{
    const auto file = library.getChildFile (GetParam());
    const auto* preset = FactoryPresetTable::find (library, file);
    ASSERT_NE (preset, nullptr) << "no entry in the factory preset table, so nothing says how it should sound";
    const auto& intent = preset->intent;
    // Without a declared decay time or brightness there is nothing to hold the measured sound to.
    ASSERT_TRUE (intent.isDeclared()) << "the table entry declares no decay time or brightness";

    // The second argument asks for the frozen hold to be measured only when the table entry
    // declares one.
    const auto result = PresetAudition::audition (file, intent.frozenSustainSeconds > 0.0);
    // Printed before the checks, so the measured figures appear even when a check below fails.
    std::cout << "tail " << result.tailLevelDb << " dBFS, RT60 " << result.reverberationSeconds << " s, centroid "
              << result.centroidHz << " Hz, peak " << juce::Decibels::gainToDecibels (result.peak) << " dBFS, frozen hold "
              << result.frozenSustainSeconds << " s" << std::endl;

    // These stop the test at once: if the file did not load or the output is not finite, the
    // measures below mean nothing.
    ASSERT_TRUE (result.loaded) << "the preset manager does not load the file";
    ASSERT_TRUE (result.finite);
    EXPECT_LT (result.peak, fullScale);
    EXPECT_GT (result.tailLevelDb, audibleTailDb) << "no wet tail after the input stops";
    EXPECT_TRUE (intent.decaySeconds.contains (result.reverberationSeconds))
        << "RT60 " << result.reverberationSeconds << " s, intended " << intent.decaySeconds.low << " to " << intent.decaySeconds.high;
    EXPECT_TRUE (intent.centroidHz.contains (result.centroidHz))
        << "centroid " << result.centroidHz << " Hz, intended " << intent.centroidHz.low << " to " << intent.centroidHz.high;

    if (intent.frozenSustainSeconds > 0.0)
    {
        EXPECT_GE (result.frozenSustainSeconds, intent.frozenSustainSeconds) << "the frozen tail fades";
    }

    // The shift derived from the loaded parameters must match the one the table declares, both
    // passed through describe.
    EXPECT_EQ (FactoryPresetTable::describe (shiftOf (file)), FactoryPresetTable::describe (intent.shift))
        << "the branches that sound shift otherwise than the table says";
}

// One instance per file found below the library, named by caseName.
INSTANTIATE_TEST_SUITE_P (Library, FactoryPresetAudition, testing::ValuesIn (libraryFiles()), caseName);
} // namespace
