// The LV2 bundle in a third-party host: Debian's lilv tools.

#include "Lv2Render.h"
#include "WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int inputSeconds = 1;
constexpr int toolTimeoutMs = 120000;
constexpr int blockSize = 512;

// Same code, same input, dry path only: the hosts may differ by float rounding at most.
constexpr float dryPathTolerance = 1.0e-6f;
// LV2 hands the settings over with the first run call, after activation, so there the wet
// path fades out over its 10 ms gain ramp; the VST3 host sets them before preparing. The
// renders are compared once that ramp is over.
constexpr double wetFadeSeconds = 0.02;

const juce::File lv2Bundle{ ORYN_LV2_BUNDLE };
const juce::File vst3Bundle{ ORYN_TEST_BUNDLE };
const juce::File hostProgram{ ORYN_HOST_PROGRAM };
const juce::String pluginUri{ ORYN_LV2_URI };

struct ToolResult
{
    bool ran = false;
    unsigned int exitCode = 1;
    juce::String output;
};

/** Runs a program with LV2_PATH at the built bundle's folder. */
ToolResult runTool (juce::StringArray command)
{
    const auto environment = "LV2_PATH=" + lv2Bundle.getParentDirectory().getFullPathName().quoted();

    juce::String commandLine = "exec env " + environment;
    for (const auto& part : command)
        commandLine << " " << part.quoted();

    ToolResult result;
    juce::ChildProcess process;
    if (! process.start (juce::StringArray{ "/bin/sh", "-c", commandLine + " 2>&1" }))
        return result;
    result.output = process.readAllProcessOutput();
    result.ran = process.waitForProcessToFinish (toolTimeoutMs);
    result.exitCode = process.getExitCode();
    return result;
}

bool toolExists (const juce::String& name)
{
    juce::ChildProcess which;
    return which.start (juce::StringArray{ "/bin/sh", "-c", "command -v " + name }) && which.readAllProcessOutput().isNotEmpty();
}


/** A second of a decaying chirp on the left and seeded noise on the right. */
juce::AudioBuffer<float> testInput()
{
    const int length = (int) sampleRate * inputSeconds;
    juce::AudioBuffer<float> audio (2, length);
    juce::Random random (1234);
    for (int i = 0; i < length; ++i)
    {
        const auto t = (double) i / sampleRate;
        audio.setSample (0, i, (float) (0.5 * std::exp (-2.0 * t) * std::sin (juce::MathConstants<double>::twoPi * (200.0 + 900.0 * t) * t)));
        audio.setSample (1, i, 0.4f * (random.nextFloat() * 2.0f - 1.0f));
    }
    return audio;
}

class Lv2Bundle : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (lv2Bundle.getChildFile ("manifest.ttl").existsAsFile()) << lv2Bundle.getFullPathName();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("oryn-lv2", {}, false);

    void TearDown() override { (void) folder.deleteRecursively(); }
};
} // namespace

TEST_F (Lv2Bundle, ListsItsParametersInAnLv2Host)
{
    if (! toolExists ("lv2info"))
        GTEST_SKIP() << "lv2info is not installed (apt lilv-utils)";

    const auto info = runTool ({ "lv2info", pluginUri });
    ASSERT_TRUE (info.ran);
    ASSERT_EQ (info.exitCode, 0u) << info.output;
    EXPECT_TRUE (info.output.contains ("Name:              Oryn")) << info.output;
    EXPECT_TRUE (info.output.contains ("Author:            Morvak")) << info.output;

    // The parameters are LV2 patch parameters, which lv2info shows in the plug-in's Turtle
    // description rather than in its port list.
    const auto description = folder.getChildFile ("oryn.ttl");
    (void) folder.createDirectory();
    const auto dump = runTool ({ "lv2info", "-p", description.getFullPathName(), pluginUri });
    ASSERT_EQ (dump.exitCode, 0u) << dump.output;

    const auto turtle = description.loadFileAsString();
    const auto writable = turtle.fromFirstOccurrenceOf ("<http://lv2plug.in/ns/ext/patch#writable>", false, false)
                              .upToFirstOccurrenceOf (";", false, false);
    juce::StringArray listed;
    const auto prefix = "<" + pluginUri + ":";
    for (auto rest = writable; rest.contains (prefix); rest = rest.fromFirstOccurrenceOf (prefix, false, false))
        listed.add (rest.fromFirstOccurrenceOf (prefix, false, false).upToFirstOccurrenceOf (">", false, false));
    listed.sort (false);

    juce::StringArray expected{ "predelaySyncOption", "predelayFreeTime", "predelayNoteTime", "feedback", "size", "diffusion",
                                "freeze", "lowCut", "hiCut", "pitchNote1", "pitchShift1Gain", "pitchShift1Reverse",
                                "pitchNote2", "pitchShift2Gain", "pitchShift2Reverse", "freqShiftFreq", "freqShiftReverse",
                                "freqShiftGain", "width", "mod", "dry", "wet", "dryEnabled", "wetEnabled" };
    expected.sort (false);
    EXPECT_EQ (listed.size(), 24);
    EXPECT_EQ (listed.joinIntoString (" "), expected.joinIntoString (" "));
}

TEST_F (Lv2Bundle, DryPathMatchesTheVst3Render)
{
    (void) folder.createDirectory();
    const auto input = testInput();
    const auto inputFile = folder.getChildFile ("input.wav");
    ASSERT_TRUE (oryn::test::writeWav (inputFile, input, sampleRate));

    // The VST3 bundle through the command-line host, wet signal off.
    const auto vst3File = folder.getChildFile ("vst3.wav");
    const auto host = runTool ({ hostProgram.getFullPathName(), "render", inputFile.getFullPathName(), vst3File.getFullPathName(),
                                 "--plugin", vst3Bundle.getFullPathName(), "--set", "wetEnabled=Bypassed",
                                 "--block", juce::String (blockSize), "--tail", "0" });
    ASSERT_EQ (host.exitCode, 0u) << host.output;
    const auto vst3 = oryn::test::readWav (vst3File);

    // The LV2 bundle through lilv with the same setting.
    oryn::test::Lv2Render lv2Host;
    lv2Host.bundle = lv2Bundle;
    lv2Host.pluginUri = pluginUri;
    lv2Host.sampleRate = sampleRate;
    lv2Host.blockSize = blockSize;
    lv2Host.parameters["wetEnabled"] = 0.0f;
    juce::AudioBuffer<float> lv2;
    juce::String error;
    ASSERT_TRUE (lv2Host.render (input, lv2, error)) << error;

    ASSERT_EQ (vst3.getNumChannels(), 2);
    ASSERT_EQ (lv2.getNumChannels(), 2);
    ASSERT_EQ (vst3.getNumSamples(), input.getNumSamples());
    ASSERT_EQ (lv2.getNumSamples(), input.getNumSamples());

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_GT (lv2.getMagnitude (c, 0, lv2.getNumSamples()), 0.1f) << "channel " << c << " is silent";
        float worst = 0.0f;
        int worstAt = 0;
        for (int i = (int) (wetFadeSeconds * sampleRate); i < input.getNumSamples(); ++i)
        {
            const auto difference = std::abs (lv2.getSample (c, i) - vst3.getSample (c, i));
            if (difference > worst)
            {
                worst = difference;
                worstAt = i;
            }
        }
        EXPECT_LE (worst, dryPathTolerance) << "channel " << c << ", sample " << worstAt;
    }
}
