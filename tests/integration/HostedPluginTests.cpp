/*
 * Loads the built VST3 bundle into a JUCE host at 48 kHz with 256-sample blocks and checks what a
 * host sees: parameter names and order, the plug-in description, bus layouts, program names read
 * through the VST3 unit interface, and state that survives a save and restore. The audio tests
 * write their input to WAV files and render it offline through the bundle with renderThrough. They
 * then read the output back and judge it by windowed RMS, peak level and spectral centroid. A
 * parameterised suite repeats a burst-and-tail check for each factory preset file found on disk.
 */
#include "BuiltBundle.h"
#include "DemoInput.h"
#include "HostedState.h"
#include "OfflineRenderer.h"
#include "PluginInfo.h"
#include "PluginLoader.h"
#include "TailMeasurement.h"
#include "TestFolders.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant", "-Wextra-semi", "-Wunused-parameter")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <iostream>

using oryn::test::readWav;
using oryn::test::writeWav;

namespace
{
// Shared by loading, rendering and every seconds-to-samples conversion below, so changing it
// changes every expected sample count.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Resolved once at static initialisation and shared by describe, render options and loadPlugin.
const juce::File bundle = oryn::test::builtBundle();

// Each call loads a fresh instance, so settings applied in one test never leak into another.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin() { return oryn::test::loadBuiltBundle (sampleRate, blockSize); }

// Returns the parameter's text as the host displays it; "<missing>" keeps an unknown id from
// dereferencing null and shows up readably in a failed EXPECT_EQ.
juce::String hostedText (juce::AudioPluginInstance& instance, const char* id)
{
    auto* p = OfflineRenderer::findParameter (instance, id);
    return p == nullptr ? juce::String ("<missing>") : p->getCurrentValueAsText();
}

} // namespace

TEST (HostedPlugin, ShowsItsParametersInLayoutOrderThenBypass)
{
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);

    const juce::StringArray names{
        "Sync Pre-Delay",
        "Pre-Delay ms",
        "Pre-Delay Note",
        "Feedback",
        "Size",
        "Diffusion",
        "Freeze",
        "Low Cut",
        "High Cut",
        "Shift I",
        "Shift I Level",
        "Shift I Reverse",
        "Shift II",
        "Shift II Level",
        "Shift II Reverse",
        "Shift III",
        "Shift III Reverse",
        "Shift III Level",
        "Width",
        "Mod",
        "dry",
        "wet",
        "Enable Dry Signal",
        "Enable Wet Signal",
        "Bypass"
    };

    const auto& parameters = instance->getParameters();
    // Asserting the count first keeps the loop from indexing past the end of parameters.
    ASSERT_EQ (parameters.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (parameters[i]->getName (100), names[i]) << "index " << i;

    EXPECT_EQ (hostedText (*instance, "pitchNote1"), "+1 Oct.");
    EXPECT_EQ (hostedText (*instance, "dry"), "-6.0");
    // Index 6 is Freeze, which has no unit label; index 1 is Pre-Delay ms, whose label carries a
    // leading space.
    EXPECT_EQ (parameters[6]->getLabel(), "");
    EXPECT_EQ (parameters[1]->getLabel(), " ms");
}

TEST (HostedPlugin, AnnouncesItselfAsAStereoReverb)
{
    juce::PluginDescription description;
    juce::String error;
    // describe reads the bundle's metadata without creating an instance; the error text is
    // streamed into the failure message.
    ASSERT_TRUE (PluginLoader::describe (bundle, description, error)) << error;
    EXPECT_EQ (description.name, "Oryn");
    EXPECT_EQ (description.manufacturerName, "Morvak");
    EXPECT_EQ (description.version, "1.0.6");
    EXPECT_EQ (description.category, "Fx|Reverb");

    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);
    // Only stereo output with stereo or mono input should be accepted; mono in and stereo out
    // gives true, stereo in and mono out gives false.
    for (const auto& layout : PluginInfo::layoutsToCheck())
    {
        const bool expected = layout.output == juce::AudioChannelSet::stereo()
                              && (layout.input == juce::AudioChannelSet::stereo() || layout.input == juce::AudioChannelSet::mono());
        EXPECT_EQ (PluginInfo::supportsLayout (*instance, layout), expected) << layout.name;
    }
}

namespace
{
/** The names in the VST3 program lists of a hosted plug-in, as a host reads them through the
    plug-in's unit information (JUCE's own hosting reads them only with a program parameter,
    which a plug-in with one program has not). */
juce::StringArray vst3ProgramNames (juce::AudioPluginInstance& instance)
{
    // getExtensions calls visitVST3Client only for a VST3 instance; for any other format component
    // stays null and the function returns an empty list.
    struct Visitor final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    instance.getExtensions (visitor);

    juce::StringArray names;
    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful queryInterface hands back a counted reference, which the release below
    // balances.
    if (visitor.component == nullptr
        || visitor.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk
        || units == nullptr)
        return names;

    // Walks every program list and every program in it; a list whose info cannot be read is
    // skipped, and so is a program whose name cannot be read.
    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info{};
        if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            // String128 is a fixed UTF-16 buffer; zero-initialising it leaves a terminator in
            // place if the call writes a shorter name.
            Steinberg::Vst::String128 name{};
            if (units->getProgramName (info.id, program, name) == Steinberg::kResultOk)
                names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    units->release();
    return names;
}
} // namespace

TEST (HostedPlugin, ItsOneProgramHasAName)
{
    // Hosts list the program list's entries; a blank one looks broken.
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);
    // Exactly one entry, named "Default", is expected across all lists.
    EXPECT_EQ (vst3ProgramNames (*instance), juce::StringArray ("Default"));
}

TEST (HostedPlugin, StateSurvivesTheVst3Boundary)
{
    juce::MemoryBlock saved;
    {
        // The first instance lives only inside this block, so the restore below goes into a
        // separate, freshly loaded instance.
        auto instance = loadPlugin();
        ASSERT_NE (instance, nullptr);
        juce::String error;
        ASSERT_TRUE (OfflineRenderer::applySetting (*instance, "feedback", "73", error)) << error;
        ASSERT_TRUE (OfflineRenderer::applySetting (*instance, "pitchNote2", "+5th", error)) << error;
        ASSERT_TRUE (OfflineRenderer::applySetting (*instance, "freeze", "Enabled", error)) << error;
        instance->getStateInformation (saved);
    }

    // The saved block is the host's VST3 wrapper; extractPluginChunk pulls out the plug-in's own
    // chunk, which is JUCE binary XML.
    const auto chunk = HostedState::extractPluginChunk (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Oryn");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.0.6");

    auto restored = loadPlugin();
    ASSERT_NE (restored, nullptr);
    // The restored instance gets the whole wrapped block, not the inner chunk.
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (hostedText (*restored, "feedback"), "73");
    EXPECT_EQ (hostedText (*restored, "pitchNote2"), "+5th");
    EXPECT_EQ (hostedText (*restored, "freeze"), "Enabled");
    // Size was never set, so this checks that an untouched parameter comes back with its default.
    EXPECT_EQ (hostedText (*restored, "size"), "80");
}

namespace
{
/** Renders audio through the bundle at 48 kHz with the given settings; empty on failure. */
juce::AudioBuffer<float> renderThrough (const juce::AudioBuffer<float>& audio,
                                        const char* name,
                                        std::vector<std::pair<juce::String, juce::String>> settings,
                                        double tailSeconds,
                                        const juce::File& preset = {})
{
    // Input and output files are named after name, so tests do not overwrite each other's WAVs.
    // Failures are recorded with EXPECT and rendering goes on, so callers check the returned
    // channel and sample counts.
    const auto folder = oryn::test::TestFolders::root().getChildFile ("render");
    (void) folder.createDirectory();
    const auto input = folder.getChildFile (juce::String (name) + "-in.wav");
    const auto output = folder.getChildFile (juce::String (name) + "-out.wav");
    EXPECT_TRUE (writeWav (input, audio, sampleRate, 32));

    OfflineRenderer::Options options;
    options.bundle = bundle;
    options.input = input;
    options.output = output;
    options.blockSize = blockSize;
    options.tailSeconds = tailSeconds;
    options.settings = std::move (settings);
    options.presetFile = preset;
    juce::String error;
    EXPECT_TRUE (OfflineRenderer::render (options, error)) << error;
    return readWav (output);
}

// The window is turned into sample indices and clamped to the buffer end: 2.0 to 2.5 s gives start
// 96000 and length 24000. The mean covers every channel, and jmax(1, …) avoids dividing by zero,
// so a window beyond the end yields 0.
double windowRms (const juce::AudioBuffer<float>& audio, double fromSeconds, double toSeconds)
{
    const auto start = (int) (fromSeconds * sampleRate);
    const auto length = juce::jmin ((int) (toSeconds * sampleRate), audio.getNumSamples()) - start;
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            sum += (double) audio.getSample (ch, i) * (double) audio.getSample (ch, i);
    return std::sqrt (sum / (double) juce::jmax (1, length * audio.getNumChannels()));
}

// The largest absolute sample over all channels, taken as a double.
double peakLevel (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        peak = juce::jmax (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
    return (double) peak;
}
} // namespace

TEST (HostedPlugin, AnImpulseLeavesAFiniteTailStillAudibleAfterTwoSeconds)
{
    // 0.1 s is 4800 samples per channel, with a unit impulse at sample 0 of both channels.
    juce::AudioBuffer<float> impulse (2, (int) (0.1 * sampleRate));
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);

    const auto rendered = renderThrough (impulse, "impulse", {}, 3.0);
    ASSERT_EQ (rendered.getNumChannels(), 2);
    // Output is input plus tail: (0.1 + 3.0) × 48000 = 148800 samples.
    ASSERT_EQ (rendered.getNumSamples(), (int) (3.1 * sampleRate));
    ASSERT_TRUE (TailMeasurement::isFinite (rendered));

    // Audible: from 2 s to 2.5 s after a full-scale impulse the tail is above -80 dBFS (RMS),
    // well clear of 16-bit quantisation (-96 dBFS); and it decays rather than grows.
    constexpr double audibleRms = 1.0e-4;
    const auto early = windowRms (rendered, 0.5, 1.0);
    const auto late = windowRms (rendered, 2.0, 2.5);
    std::cout << "impulse tail: rms " << early << " (0.5-1 s), " << late << " (2-2.5 s)" << std::endl;
    EXPECT_GT (late, audibleRms);
    EXPECT_LT (late, early);
}

TEST (HostedPlugin, DryOnlyRendersTheInputTimesTwo)
{
    juce::AudioBuffer<float> audio (2, 12000);
    // A fixed seed makes the noise reproducible; samples lie within ±0.25.
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

    // With zero tail seconds the output length must equal the input length.
    const auto rendered = renderThrough (audio, "dry", { { "dry", "0" }, { "wetEnabled", "Bypassed" } }, 0.0);
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_EQ (rendered.getNumSamples(), audio.getNumSamples());

    // The wet signal fades out over the first 10 ms; from then on only the dry path sounds,
    // times the fixed output gain of 2.
    const auto rampEnd = (int) (0.01 * sampleRate);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = rampEnd; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (rendered.getSample (ch, i), 2.0f * audio.getSample (ch, i)) << ch << ":" << i;
}

TEST (HostedPlugin, TheDemoShimmersUpwardsWithoutClipping)
{
    // The demo's input with the settings it had before it used a preset: an octave and two
    // octaves up, long feedback.
    const auto input = DemoInput::generate (sampleRate);
    const auto inputSeconds = (double) input.getNumSamples() / sampleRate;
    const auto rendered = renderThrough (input, "demo", { { "pitchNote1", "+1 Oct." }, { "pitchNote2", "+2 Oct." }, { "feedback", "70" } }, 8.0);
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_TRUE (TailMeasurement::isFinite (rendered));

    // Level is measured only over the span where input is playing.
    const auto level = windowRms (rendered, 0.0, inputSeconds);
    const auto peak = peakLevel (rendered);
    // The chords stop at 4.8 s; from then on the output is the tail alone.
    const auto earlyCentroid = TailMeasurement::spectralCentroid (rendered, (int) (5.0 * sampleRate), (int) (6.0 * sampleRate), sampleRate);
    const auto lateCentroid = TailMeasurement::spectralCentroid (rendered, (int) (8.0 * sampleRate), (int) (9.0 * sampleRate), sampleRate);
    const auto lateLevel = windowRms (rendered, 8.0, 9.0);
    std::cout << "demo: rms " << level << ", peak " << peak << ", tail centroid " << earlyCentroid
              << " Hz (5-6 s) -> " << lateCentroid << " Hz (8-9 s), tail rms " << lateLevel << std::endl;

    EXPECT_GT (level, 0.01); // clearly audible
    EXPECT_LT (peak, 1.0); // no sample at or above full scale
    EXPECT_GT (lateLevel, 1.0e-3);
    // The octave cascade brightens the tail: measured about 3.6 kHz at 5-6 s and 4.2 kHz at
    // 8-9 s (the grain jitter is random, so runs differ by a few per cent).
    constexpr double risingCentroid = 1.08;
    // The late centroid must be at least 8 % above the early one; with 3600 Hz early, late must
    // exceed 3888 Hz.
    EXPECT_GT (lateCentroid, earlyCentroid * risingCentroid);
}

TEST (HostedPlugin, TheDemoPresetFromTheCheckoutRendersCleanly)
{
    // The demo as scripts/demo.sh renders it when the presets are not installed: its input
    // through the checkout's "Octave Cascade" preset, with an 8-second tail.
    const auto input = DemoInput::generate (sampleRate);
    const auto inputSeconds = (double) input.getNumSamples() / sampleRate;
    // The preset file path comes from a build definition; no parameter settings are added on top
    // of it.
    const auto rendered = renderThrough (input, "demo-preset", {}, 8.0, juce::File (ORYN_DEMO_PRESET));
    ASSERT_EQ (rendered.getNumChannels(), 2);
    // Input length plus 8 × 48000 = 384000 tail samples.
    ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples() + (int) (8.0 * sampleRate));
    ASSERT_TRUE (TailMeasurement::isFinite (rendered));

    EXPECT_GT (windowRms (rendered, 0.0, inputSeconds), 0.01); // clearly audible
    EXPECT_LT (peakLevel (rendered), 1.0); // no sample at or above full scale
    EXPECT_GT (windowRms (rendered, 8.0, 9.0), 1.0e-3); // the tail rings on after the chords
}

// Three separate failures: a missing input file, a missing bundle and an unknown parameter id.
// Each error message must name the thing that failed.
TEST (HostedPlugin, RenderReportsBadInputClearly)
{
    OfflineRenderer::Options options;
    options.bundle = bundle;
    options.input = oryn::test::TestFolders::root().getChildFile ("missing.wav");
    options.output = oryn::test::TestFolders::root().getChildFile ("never.wav");
    juce::String error;
    EXPECT_FALSE (OfflineRenderer::render (options, error));
    EXPECT_TRUE (error.contains ("missing.wav")) << error;

    options.bundle = oryn::test::TestFolders::root().getChildFile ("Nope.vst3");
    juce::String loadError;
    EXPECT_EQ (PluginLoader::load (options.bundle, sampleRate, blockSize, loadError), nullptr);
    EXPECT_TRUE (loadError.contains ("Nope.vst3")) << loadError;

    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);
    juce::String settingError;
    EXPECT_FALSE (OfflineRenderer::applySetting (*instance, "noSuchParameter", "1", settingError));
    EXPECT_TRUE (settingError.contains ("noSuchParameter"));
}

namespace
{
// The directory comes from a build definition.
const juce::File factoryLibrary{ ORYN_FACTORY_PRESETS_DIR };

// Searches recursively for *.mvpreset and sorts the results so the test instances keep a stable
// order. Paths are relative to the library, so test names do not depend on where the checkout
// lives.
std::vector<std::string> factoryPresetPaths()
{
    juce::Array<juce::File> found;
    (void) factoryLibrary.findChildFiles (found, juce::File::findFiles, true, "*.mvpreset");
    found.sort();
    std::vector<std::string> paths;
    for (const auto& file : found)
        paths.push_back (file.getRelativePathFrom (factoryLibrary).toStdString());
    return paths;
}

// Drops everything from the last '.' and replaces each non-alphanumeric character with '_', as
// gtest names require. "Halls/Big Room.mvpreset" becomes "Halls_Big_Room"; a name without a dot is
// kept whole.
std::string presetCaseName (const testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (auto c : info.param.substr (0, info.param.rfind ('.')))
        name += std::isalnum ((unsigned char) c) != 0 ? c : '_';
    return name;
}

class HostedFactoryPreset : public testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P (HostedFactoryPreset, RingsOnWithoutClippingAfterABurst)
{
    // Through the bundle as the command-line host renders it: the preset file applied as the
    // preset manager would, a 0.3 s noise burst at -6 dBFS, then two seconds of tail.
    constexpr double burstSeconds = 0.3, tailSeconds = 2.0;
    constexpr double audibleTailDb = -40.0;

    // 0.3 s is 14400 samples of uniform noise in ±0.5, seeded with 11 so every preset hears the
    // same burst.
    juce::AudioBuffer<float> burst (2, (int) (burstSeconds * sampleRate));
    juce::Random random (11);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < burst.getNumSamples(); ++i)
            burst.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    // The relative path from the parameter is joined back onto the library directory.
    const auto rendered = renderThrough (burst, "preset", {}, tailSeconds, factoryLibrary.getChildFile (GetParam()));
    ASSERT_EQ (rendered.getNumChannels(), 2);
    // The tail adds lround(2.0 × 48000) = 96000 samples.
    ASSERT_EQ (rendered.getNumSamples(), burst.getNumSamples() + (int) std::lround (tailSeconds * sampleRate));
    ASSERT_TRUE (TailMeasurement::isFinite (rendered));
    EXPECT_LT (TailMeasurement::peak (rendered), 1.0f);

    const auto tailStart = burst.getNumSamples();
    // RMS over the first second after the burst ends, samples 14400 to 62400, must be louder than
    // -40 dB.
    EXPECT_GT (TailMeasurement::rmsDb (rendered, tailStart, tailStart + (int) sampleRate), audibleTailDb) << "no tail after the input stops";
}

INSTANTIATE_TEST_SUITE_P (Factory, HostedFactoryPreset, testing::ValuesIn (factoryPresetPaths()), presetCaseName);
