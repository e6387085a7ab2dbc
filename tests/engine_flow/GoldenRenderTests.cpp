/*  Golden renders: Init and every factory preset, loaded as the preset manager loads them,
    rendered with fixed grain-jitter seeds from a fixed test signal. Each render is reduced to a
    compact reference (per analysis block and channel: level in dBFS and spectral centroid in
    Hz) stored next to this file under golden/, one CSV per preset, keyed by the preset's path
    inside resources/presets. A change of sound anywhere in the engine shows up here.

    The presets are listed when the tests run, so presets can be added, renamed or changed
    without touching this file; a preset without a reference fails until one is written.

    Regenerate (after a deliberate change of sound, or for new or changed presets):
        ORYN_GOLDEN_REGENERATE=1 ctest --test-dir build -R GoldenRender
    or only some presets, by test name:
        ORYN_GOLDEN_REGENERATE=1 ctest --test-dir build -R "GoldenRender.*Halls_Cathedral"
    then review the diff of tests/engine_flow/golden/ and commit it with the reason.

    ORYN_GOLDEN_DUMP=<folder> also writes each render as raw 32-bit floats (left, then right),
    to show with cmp that a change meant to keep the sound is bit-exact.
*/

#include "EngineTestSupport.h"
#include "OrynAudioProcessor.h"
#include "presets/PresetFileReader.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace
{
constexpr double renderSampleRate = 48000.0;
constexpr int renderBlockSize = 256;
constexpr double renderSeconds = 5.0;
constexpr juce::int64 goldenJitterSeed = 20261212;
constexpr double goldenTempoBpm = 120.0;

// The test signal: an impulse at 0 s, a noise burst at 1 s, a chord at 2 s, then the tail.
constexpr float impulseLevel = 0.5f;
constexpr double burstStartSeconds = 1.0;
constexpr double burstSeconds = 0.1;
constexpr float burstLevel = 0.25f;
constexpr juce::int64 burstSeed = 9;
constexpr double chordStartSeconds = 2.0;
constexpr double chordSeconds = 1.0;
constexpr double chordFadeSeconds = 0.01;
constexpr float chordNoteLevel = 0.1f;
constexpr double chordHz[] = { 220.0, 277.1826, 329.6276, 440.0 }; // A major, A on top
constexpr double chordRightDetune = 1.003; // the right channel slightly apart, so width shows

/** A preset that freezes would render the dry signal alone: it is rendered unfrozen until the
    chord has entered, then frozen, so that its reference holds the frozen tail. */
constexpr double freezeEngagesSeconds = 2.5;
constexpr const char* freezeId = "freeze";

// The reference: one row per analysis block.
constexpr int analysisOrder = 11;
constexpr int analysisBlock = 1 << analysisOrder; // 42.7 ms at 48 kHz

/** Levels below this are all the same silence: compared as the floor itself. */
constexpr double silenceFloorDb = -100.0;
/** A centroid is compared only where both levels are above this: in quieter blocks it is noise. */
constexpr double centroidFloorDb = -80.0;

/** The named tolerances. Repeated renders on one machine agree exactly; these leave room for
    another compiler or instruction set reordering float arithmetic, and catch any change a
    listener could hear. */
constexpr double levelToleranceDb = 0.1;
constexpr double centroidToleranceRatio = 0.01;

constexpr const char* regenerateVariable = "ORYN_GOLDEN_REGENERATE";
constexpr const char* dumpVariable = "ORYN_GOLDEN_DUMP";
constexpr const char* csvHeader = "block,levelLeftDb,levelRightDb,centroidLeftHz,centroidRightHz";

const juce::File presetRoot{ ORYN_FACTORY_PRESETS_DIR };
const juce::File goldenRoot{ ORYN_GOLDEN_DIR };

bool regenerating()
{
    const auto* value = std::getenv (regenerateVariable);
    return value != nullptr && *value != '\0' && juce::String (value) != "0";
}

juce::String presetKey (const juce::File& preset)
{
    return preset.getRelativePathFrom (presetRoot).replaceCharacter ('\\', '/').upToLastOccurrenceOf (".", false, false);
}

juce::File referenceFor (const juce::String& key)
{
    return goldenRoot.getChildFile (key + ".csv");
}

std::vector<juce::File> factoryPresets()
{
    auto files = presetRoot.findChildFiles (juce::File::findFiles, true, juce::String ("*") + OrynAudioProcessor::presetExtension);
    std::sort (files.begin(), files.end(), [] (const auto& a, const auto& b) { return presetKey (a) < presetKey (b); });
    return { files.begin(), files.end() };
}

/** "Halls/Synced Plate 1-8" becomes "Halls_Synced_Plate_1_8". */
std::string testNameFor (const juce::String& key)
{
    std::string name;
    for (const auto c : key)
        name += juce::CharacterFunctions::isLetterOrDigit (c) ? (char) c : '_';
    return name;
}

juce::AudioBuffer<float> testSignal()
{
    const auto total = (int) (renderSeconds * renderSampleRate);
    juce::AudioBuffer<float> signal (2, total);
    signal.clear();

    signal.setSample (0, 0, impulseLevel);
    signal.setSample (1, 0, impulseLevel);

    juce::Random random (burstSeed);
    const auto burstStart = (int) (burstStartSeconds * renderSampleRate);
    for (int i = 0; i < (int) (burstSeconds * renderSampleRate); ++i)
        for (int channel = 0; channel < 2; ++channel)
            signal.setSample (channel, burstStart + i, burstLevel * (2.0f * random.nextFloat() - 1.0f));

    const auto chordStart = (int) (chordStartSeconds * renderSampleRate);
    const auto chordLength = (int) (chordSeconds * renderSampleRate);
    const auto fade = (int) (chordFadeSeconds * renderSampleRate);
    for (int i = 0; i < chordLength; ++i)
    {
        const auto ramp = juce::jmin (1.0, (double) juce::jmin (i, chordLength - 1 - i) / fade);
        const auto t = (double) i / renderSampleRate;

        for (int channel = 0; channel < 2; ++channel)
        {
            double sum = 0.0;
            for (const auto hz : chordHz)
                sum += std::sin (juce::MathConstants<double>::twoPi * hz * (channel == 0 ? 1.0 : chordRightDetune) * t);

            signal.setSample (channel, chordStart + i, (float) (chordNoteLevel * ramp * sum));
        }
    }

    return signal;
}

/** Renders the preset through the processor, as a host would after loading it. */
juce::AudioBuffer<float> render (const juce::File& preset)
{
    const auto xml = mv::pluginCore::PresetFileReader::read (preset);
    if (xml == nullptr)
        return {};

    OrynAudioProcessor processor;
    engineTest::TestPlayHead playHead;
    playHead.bpm = goldenTempoBpm;

    processor.setStateFromXml (*xml, false);
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (2, 2, renderSampleRate, renderBlockSize);
    processor.getEngine().setJitterSeed (goldenJitterSeed);
    processor.prepareToPlay (renderSampleRate, renderBlockSize);

    auto* freeze = processor.getParameterState().getParameter (freezeId);
    const auto freezes = freeze != nullptr && freeze->getValue() >= 0.5f;
    if (freezes)
        freeze->setValueNotifyingHost (0.0f);

    auto audio = testSignal();
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += renderBlockSize)
    {
        if (freezes && start >= (int) (freezeEngagesSeconds * renderSampleRate) && freeze->getValue() < 0.5f)
            freeze->setValueNotifyingHost (1.0f);

        const auto n = juce::jmin (renderBlockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        processor.processBlock (block, midi);
        playHead.position += n;
    }

    processor.releaseResources();
    return audio;
}

struct BlockMeasure
{
    double levelDb[2];
    double centroidHz[2];
};

double levelDb (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * (double) x[i];

    const auto rms = std::sqrt (sum / n);
    return rms > 0.0 ? juce::jmax (silenceFloorDb, 20.0 * std::log10 (rms)) : silenceFloorDb;
}

/** Magnitude-weighted mean frequency of a Hann-windowed block. */
double centroidHz (juce::dsp::FFT& fft, const float* x)
{
    std::vector<float> data (2 * analysisBlock, 0.0f);
    for (int i = 0; i < analysisBlock; ++i)
        data[(size_t) i] = x[i] * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / analysisBlock));

    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    double weighted = 0.0, total = 0.0;
    for (int k = 1; k <= analysisBlock / 2; ++k)
    {
        weighted += (double) data[(size_t) k] * k * renderSampleRate / analysisBlock;
        total += (double) data[(size_t) k];
    }

    return total > 0.0 ? weighted / total : 0.0;
}

std::vector<BlockMeasure> measure (const juce::AudioBuffer<float>& audio)
{
    juce::dsp::FFT fft (analysisOrder);
    std::vector<BlockMeasure> rows;

    for (int start = 0; start + analysisBlock <= audio.getNumSamples(); start += analysisBlock)
    {
        BlockMeasure row{};
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* x = audio.getReadPointer (channel, start);
            row.levelDb[channel] = levelDb (x, analysisBlock);
            row.centroidHz[channel] = centroidHz (fft, x);
        }
        rows.push_back (row);
    }

    return rows;
}

juce::String toCsv (const std::vector<BlockMeasure>& rows)
{
    juce::String text (csvHeader);
    text << "\n";

    for (size_t b = 0; b < rows.size(); ++b)
    {
        const auto& r = rows[b];
        text << (int) b << "," << juce::String (r.levelDb[0], 3) << "," << juce::String (r.levelDb[1], 3) << ","
             << juce::String (r.centroidHz[0], 1) << "," << juce::String (r.centroidHz[1], 1) << "\n";
    }

    return text;
}

/** The rows of a reference file, or nothing when it is missing or not in this format. */
std::vector<BlockMeasure> fromCsv (const juce::File& file)
{
    juce::StringArray lines;
    file.readLines (lines);
    lines.removeEmptyStrings();

    std::vector<BlockMeasure> rows;
    if (lines.isEmpty() || lines[0] != csvHeader)
        return rows;

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (lines[i], ",", {});
        if (fields.size() != 5)
            return {};

        rows.push_back ({ { fields[1].getDoubleValue(), fields[2].getDoubleValue() },
                          { fields[3].getDoubleValue(), fields[4].getDoubleValue() } });
    }

    return rows;
}

class GoldenRender : public testing::TestWithParam<juce::String>
{
};

TEST_P (GoldenRender, MatchesItsReference)
{
    const auto key = GetParam();
    const auto preset = presetRoot.getChildFile (key + OrynAudioProcessor::presetExtension);
    const auto reference = referenceFor (key);

    const auto audio = render (preset);
    ASSERT_EQ (audio.getNumChannels(), 2) << "cannot read " << preset.getFullPathName();
    ASSERT_TRUE (engineTest::allFinite (audio));
    const auto rows = measure (audio);

    if (const auto* dumpFolder = std::getenv (dumpVariable); dumpFolder != nullptr && *dumpFolder != '\0')
    {
        juce::MemoryBlock raw;
        for (int channel = 0; channel < 2; ++channel)
            raw.append (audio.getReadPointer (channel), sizeof (float) * (size_t) audio.getNumSamples());

        ASSERT_TRUE (juce::File (dumpFolder).getChildFile (testNameFor (key) + ".f32").replaceWithData (raw.getData(), raw.getSize()));
    }

    if (regenerating())
    {
        ASSERT_TRUE (reference.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (reference.replaceWithText (toCsv (rows)));
        std::cout << "[ golden ] wrote " << reference.getFullPathName() << std::endl;
        return;
    }

    const auto expected = fromCsv (reference);
    ASSERT_EQ (expected.size(), rows.size())
        << "no usable reference " << reference.getFullPathName() << "; write it with " << regenerateVariable << "=1";

    const char* channelNames[] = { "left", "right" };
    int failures = 0;
    constexpr int failuresShown = 8;

    for (size_t b = 0; b < rows.size(); ++b)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& want = expected[b];
            const auto& got = rows[b];
            const auto wantDb = juce::jmax (silenceFloorDb, want.levelDb[channel]);
            const auto levelOk = std::abs (got.levelDb[channel] - wantDb) <= levelToleranceDb;
            const auto audible = juce::jmin (wantDb, got.levelDb[channel]) > centroidFloorDb;
            const auto centroidOk = ! audible
                                    || std::abs (got.centroidHz[channel] - want.centroidHz[channel])
                                           <= centroidToleranceRatio * want.centroidHz[channel];

            if (! (levelOk && centroidOk) && ++failures <= failuresShown)
                ADD_FAILURE() << key << ", block " << b << " (" << juce::String ((double) b * analysisBlock / renderSampleRate, 3)
                              << " s), " << channelNames[channel] << ": level " << got.levelDb[channel] << " dB, expected " << wantDb
                              << " dB (tolerance " << levelToleranceDb << "); centroid " << got.centroidHz[channel]
                              << " Hz, expected " << want.centroidHz[channel] << " Hz (tolerance " << centroidToleranceRatio * 100.0
                              << " %)";
        }
    }

    EXPECT_EQ (failures, 0) << "blocks out of tolerance for " << key << "; if the change of sound is deliberate, rewrite with "
                            << regenerateVariable << "=1 and say why in the commit";
}

std::vector<juce::String> presetKeys()
{
    std::vector<juce::String> keys;
    for (const auto& file : factoryPresets())
        keys.push_back (presetKey (file));
    return keys;
}

INSTANTIATE_TEST_SUITE_P (FactoryPresets,
                          GoldenRender,
                          testing::ValuesIn (presetKeys()),
                          [] (const testing::TestParamInfo<juce::String>& param) { return testNameFor (param.param); });

TEST (GoldenRenderSet, CoversInitAndEveryPresetWithNoStaleReference)
{
    const auto keys = presetKeys();
    EXPECT_NE (std::find (keys.begin(), keys.end(), juce::String ("Init")), keys.end()) << "Init preset not found under " << presetRoot.getFullPathName();

    std::map<std::string, juce::String> names;
    for (const auto& key : keys)
        EXPECT_TRUE (names.emplace (testNameFor (key), key).second) << key << " has the same test name as " << names[testNameFor (key)];

    // A reference whose preset is gone would hide a renamed preset: remove it or regenerate.
    for (const auto& file : goldenRoot.findChildFiles (juce::File::findFiles, true, "*.csv"))
    {
        const auto key = file.getRelativePathFrom (goldenRoot).replaceCharacter ('\\', '/').upToLastOccurrenceOf (".", false, false);
        if (std::find (keys.begin(), keys.end(), key) != keys.end())
            continue;

        if (regenerating())
            EXPECT_TRUE (file.deleteFile()) << file.getFullPathName();
        else
            ADD_FAILURE() << "reference without a preset: " << file.getFullPathName();
    }
}

TEST (GoldenRenderSet, RendersRepeatExactly)
{
    // The references mean something only if a render is a function of its preset alone.
    const auto preset = presetRoot.getChildFile (juce::String ("Init") + OrynAudioProcessor::presetExtension);
    const auto first = render (preset);
    const auto second = render (preset);
    ASSERT_EQ (first.getNumSamples(), second.getNumSamples());

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < first.getNumSamples(); ++i)
            ASSERT_EQ (first.getSample (channel, i), second.getSample (channel, i)) << "channel " << channel << ", sample " << i;
}
} // namespace
