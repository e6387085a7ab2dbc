/*
 * Checks how the offline host reads typed parameter texts and how its command line behaves. The
 * parameter tests load the built plug-in bundle in process and call OfflineRenderer::applySetting
 * directly. Accepted texts are checked through the parameter's own shown text; refused texts are
 * checked through the error message and the unchanged value. The command-line tests run the host
 * executable as a child process and collect its exit code plus combined stdout and stderr. They
 * cover help output, refused settings, refused numeric options and a rendered WAV read by soxi.
 */
#include "CaseNames.h"
#include "DemoInput.h"
#include "OfflineRenderer.h"
#include "PluginLoader.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace
{
// The plug-in is prepared at this rate, and it is also the sample rate the soxi check expects in
// both files.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Two minutes. A child that has not finished by then leaves Run's exit code at -1.
constexpr int processTimeoutMs = 120000;

const juce::File bundle{ ORYN_TEST_BUNDLE };
const juce::File hostExecutable{ ORYN_HOST_EXECUTABLE };

// EXPECT rather than ASSERT lets the loader's error text be reported while the caller still
// asserts non-null.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    juce::String error;
    auto instance = PluginLoader::load (bundle, sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

struct AcceptedCase
{
    const char* id;
    const char* typed;
    const char* shown;
};

class HostSettingAccepted : public ::testing::TestWithParam<AcceptedCase>
{
};

// The typed text is matched to a parameter by ID or by name, as in the "Feedback" case, and the
// result is read back as the parameter's shown text. For example, "70 %" shows as 70 and "1e3" as
// 1000.
TEST_P (HostSettingAccepted, SetsTheValueTheTextNames)
{
    const auto& c = GetParam();
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);

    juce::String error;
    ASSERT_TRUE (OfflineRenderer::applySetting (*instance, c.id, c.typed, error)) << error;
    auto* parameter = OfflineRenderer::findParameter (*instance, c.id);
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String (c.shown));
}

// Case names join the ID and the typed text through caseName, because the same ID appears with
// several typed texts.
INSTANTIATE_TEST_SUITE_P (Texts,
                          HostSettingAccepted,
                          ::testing::Values (AcceptedCase{ "feedback", "70", "70" },
                                             AcceptedCase{ "feedback", "70 %", "70" },
                                             AcceptedCase{ "Feedback", " 40 ", "40" }, // by name
                                             AcceptedCase{ "pitchNote2", "+5th", "+5th" },
                                             AcceptedCase{ "pitchNote1", "-1 oct.", "-1 Oct." },
                                             // The plug-in reads typed note texts as numbers ("1/16" as 1):
                                             // the host picks the step whose text it is.
                                             AcceptedCase{ "predelayNoteTime", "1/16", "1/16" },
                                             AcceptedCase{ "predelayNoteTime", "1/1t", "1/1t" },
                                             AcceptedCase{ "predelaySyncOption", "Synced", "Synced" },
                                             AcceptedCase{ "freeze", "1", "Enabled" },
                                             AcceptedCase{ "freeze", "on", "Enabled" },
                                             AcceptedCase{ "wetEnabled", "0", "Bypassed" },
                                             AcceptedCase{ "pitchShift1Reverse", "Reverse Enabled", "Reverse Enabled" },
                                             AcceptedCase{ "dry", "-inf", "-inf" },
                                             AcceptedCase{ "dry", "-80", "-inf" }, // below the quietest step is silence
                                             AcceptedCase{ "wet", "12", "12.0" },
                                             AcceptedCase{ "lowCut", "1e3", "1000" },
                                             AcceptedCase{ "hiCut", "20000 Hz", "20000" },
                                             AcceptedCase{ "freqShiftFreq", "-100", "-100" },
                                             AcceptedCase{ "freqShiftFreq", "2.5", "2.5" },
                                             AcceptedCase{ "predelayFreeTime", "250 ms", "250.0" }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.id) + "_" + oryn::test::caseName (testInfo.param.typed); });

struct RefusedCase
{
    const char* id;
    const char* typed;
    const char* accepted; // part of what the error must say the parameter takes
};

class HostSettingRefused : public ::testing::TestWithParam<RefusedCase>
{
};

// A refused text makes applySetting return false and leave the parameter's normalised value
// unchanged. The error must start with the ID and a colon, include the accepted range or list of
// steps, and stay on one line.
TEST_P (HostSettingRefused, LeavesTheValueAndSaysWhatIsAccepted)
{
    const auto& c = GetParam();
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);
    auto* parameter = OfflineRenderer::findParameter (*instance, c.id);
    ASSERT_NE (parameter, nullptr);
    const auto before = parameter->getValue();

    juce::String error;
    EXPECT_FALSE (OfflineRenderer::applySetting (*instance, c.id, c.typed, error));
    EXPECT_TRUE (error.startsWith (juce::String (c.id) + ":")) << error;
    EXPECT_TRUE (error.contains (c.accepted)) << error;
    EXPECT_FALSE (error.containsAnyOf ("\r\n")) << error;
    EXPECT_EQ (parameter->getValue(), before);
}

// For feedback, non-numbers, trailing text, out-of-range numbers, an empty text, "nan" and a hex
// form are all refused. For stepped parameters only the start of the list of allowed texts is
// checked.
INSTANTIATE_TEST_SUITE_P (Texts,
                          HostSettingRefused,
                          ::testing::Values (RefusedCase{ "feedback", "abc", "0 to 100 %" },
                                             RefusedCase{ "feedback", "70abc", "0 to 100 %" },
                                             RefusedCase{ "feedback", "150", "0 to 100 %" },
                                             RefusedCase{ "feedback", "-1", "0 to 100 %" },
                                             RefusedCase{ "feedback", "", "0 to 100 %" },
                                             RefusedCase{ "feedback", "nan", "0 to 100 %" },
                                             RefusedCase{ "feedback", "0x10", "0 to 100 %" },
                                             RefusedCase{ "lowCut", "5", "10 to 5000 Hz" },
                                             RefusedCase{ "wet", "abc", "-inf to 12.0 dB" },
                                             RefusedCase{ "wet", "13", "-inf to 12.0 dB" },
                                             RefusedCase{ "freqShiftFreq", "-101", "-100 to 2000 Hz" },
                                             RefusedCase{ "pitchNote1", "+9th", "one of -1 Oct., -Maj 7th," },
                                             RefusedCase{ "predelayNoteTime", "1/3", "1/64, 1/64d," },
                                             RefusedCase{ "predelayNoteTime", "6", "1/64, 1/64d," },
                                             RefusedCase{ "freeze", "maybe", "one of Disabled, Enabled (or 0/1)" },
                                             RefusedCase{ "freeze", "2", "one of Disabled, Enabled (or 0/1)" }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.id) + "_" + oryn::test::caseName (testInfo.param.typed); });

/** Runs oryn-host; its exit code and everything it printed. */
struct Run
{
    int exitCode = -1;
    juce::String output;
};

// Output is read until the child closes its streams, and only then is the exit awaited within the
// timeout. If the process cannot start, the output holds a message and the exit code stays -1.
Run runHost (const juce::StringArray& arguments)
{
    juce::StringArray command{ hostExecutable.getFullPathName() };
    command.addArray (arguments);

    juce::ChildProcess process;
    Run run;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        run.output = "cannot start " + hostExecutable.getFullPathName();
        return run;
    }
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (processTimeoutMs))
        run.exitCode = (int) process.getExitCode();
    return run;
}
} // namespace

TEST (HostCommandLine, HelpPrintsTheUsageAndSucceeds)
{
    // Each of the three help spellings must exit with 0 and print the usage line.
    for (const auto* flag : { "--help", "-h", "help" })
    {
        const auto run = runHost ({ flag });
        EXPECT_EQ (run.exitCode, 0) << flag << "\n"
                                    << run.output;
        EXPECT_TRUE (run.output.contains ("oryn-host render IN.wav OUT.wav")) << flag << "\n"
                                                                              << run.output;
    }
}

TEST (HostCommandLine, RenderHelpExplainsTheOptionsAndListsEveryParameter)
{
    // With a real bundle, render help lists the options along with parameter IDs, ranges and step
    // texts.
    const auto run = runHost ({ "render", "--help", "--plugin", bundle.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    for (const auto* text : { "--tail SECONDS", "--preset FILE", "display", "feedback", "0 to 100 %", "predelayNoteTime", "1/16", "Bypass" })
        EXPECT_TRUE (run.output.contains (text)) << text << " missing from:\n"
                                                 << run.output;
}

TEST (HostCommandLine, RenderHelpWithoutABundlePointsTheWay)
{
    // The bundle path points to a file that is never created. Help must still succeed, mention
    // --set and name that path.
    const auto run = runHost ({ "render", "-h", "--plugin", oryn::test::TestFolders::root().getChildFile ("None.vst3").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("--set ID=VALUE")) << run.output;
    EXPECT_TRUE (run.output.contains ("None.vst3")) << run.output;
}

TEST (HostCommandLine, AValueTheParameterDoesNotTakeStopsTheRender)
{
    const auto folder = oryn::test::TestFolders::root().getChildFile ("command-line");
    ASSERT_TRUE (folder.createDirectory());
    const auto input = folder.getChildFile ("in.wav");
    const auto output = folder.getChildFile ("out.wav");
    juce::String error;
    ASSERT_TRUE (DemoInput::write (input, sampleRate, error)) << error;

    // Each setting must stop the host with a non-zero exit before any output file exists. The
    // printed line must start with the program name followed by the parameter ID.
    for (const auto* setting : { "feedback=abc", "feedback=150", "pitchNote1=+9th" })
    {
        const auto run = runHost ({ "render", input.getFullPathName(), output.getFullPathName(), "--plugin", bundle.getFullPathName(), "--tail", "0", "--set", setting });
        EXPECT_NE (run.exitCode, 0) << setting << "\n"
                                    << run.output;
        // The ID is the text before the first "=".
        const auto id = juce::String (setting).upToFirstOccurrenceOf ("=", false, false);
        // Debug builds of JUCE print their version on start-up; that is not the host's.
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines (run.output.trimEnd()))
            if (! line.startsWith ("JUCE v"))
                lines.add (line);
        ASSERT_EQ (lines.size(), 1) << "one line:\n"
                                    << run.output;
        EXPECT_TRUE (lines[0].startsWith ("oryn-host: " + id + ": ")) << run.output;
        EXPECT_FALSE (output.exists()) << setting;
    }
}

TEST (HostCommandLine, NumericOptionsRefuseText)
{
    // The input and output names are bare and never written. Each run must still fail and name the
    // offending option, including a negative tail.
    for (const auto& option : { juce::StringArray{ "--tail", "8s" }, juce::StringArray{ "--block", "many" }, juce::StringArray{ "--bpm", "fast" }, juce::StringArray{ "--tail", "-1" } })
    {
        auto arguments = juce::StringArray{ "render", "in.wav", "out.wav" };
        arguments.addArray (option);
        const auto run = runHost (arguments);
        EXPECT_NE (run.exitCode, 0) << option.joinIntoString (" ") << "\n"
                                    << run.output;
        EXPECT_TRUE (run.output.contains (option[0])) << run.output;
    }
}

TEST (HostCommandLine, TheRenderedWavIsReadBySoxWithoutWarnings)
{
    // Only this fixed path is checked; without it the test is skipped rather than failed.
    const auto soxi = juce::File ("/usr/bin/soxi");
    if (! soxi.existsAsFile())
        GTEST_SKIP() << "soxi is not installed (scripts/install-deps.sh installs sox)";

    const auto folder = oryn::test::TestFolders::root().getChildFile ("sox");
    ASSERT_TRUE (folder.createDirectory());
    const auto input = folder.getChildFile ("in.wav");
    const auto output = folder.getChildFile ("out.wav");
    juce::String error;
    ASSERT_TRUE (DemoInput::write (input, sampleRate, error)) << error;
    // Half a second of tail is rendered after the demo input.
    const auto render = runHost ({ "render", input.getFullPathName(), output.getFullPathName(), "--plugin", bundle.getFullPathName(), "--tail", "0.5" });
    ASSERT_EQ (render.exitCode, 0) << render.output;

    for (const auto& file : { input, output })
    {
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray{ soxi.getFullPathName(), file.getFullPathName() }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto info = process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (processTimeoutMs));
        // getExitCode returns an unsigned value, so it is compared with 0u.
        EXPECT_EQ (process.getExitCode(), 0u) << info;
        EXPECT_FALSE (info.containsIgnoreCase ("warn")) << info;
        EXPECT_TRUE (info.contains ("Channels       : 2")) << info;
        EXPECT_TRUE (info.contains ("Sample Rate    : 48000")) << info;
        // Only the rendered file is required to be 32-bit float; the demo input is checked just
        // for channels, rate and warnings.
        if (file == output)
        {
            EXPECT_TRUE (info.contains ("32-bit Floating Point PCM")) << info;
        }
    }
}
