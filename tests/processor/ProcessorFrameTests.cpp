/*
 * Checks what the processor shows a host: which bus layouts it accepts, its fixed answers, exact
 * pass-through when bypassed, the reset request that a state restore sets and a processed block
 * serves, "dirty" notices from the presets manager, and the editor's opening size. Helpers in the
 * anonymous namespace build seeded noise buffers and one-bus layouts. CountingProcessor counts
 * reset calls, and Recorder logs preset events as strings. Each test builds its own processor. The
 * one shared thing is the editor's display source, which the last test replaces and then clears.
 */
#include "OrynAudioProcessor.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** Counts engine resets so the frame's reset request can be observed. */
class CountingProcessor : public OrynAudioProcessor
{
public:
    // Counts the call and then forwards to the base class, so the engine still really resets and
    // the count only observes it.
    void reset() override
    {
        ++resets;
        OrynAudioProcessor::reset();
    }

    // Starts at zero, but prepareToPlay may call reset itself, so tests compare against the count
    // taken after prepare and not against zero.
    int resets = 0;
};

// nextFloat gives values in [0, 1); times 2 minus 1 maps them to [-1, 1). The same seed always
// gives the same block, so a failure can be reproduced.
juce::AudioBuffer<float> noiseBlock (int channels, int samples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

// Builds exactly one input bus and one output bus, matching the single-bus pairs the layout test
// checks.
juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}

// Logs one string per callback in call order, so a test compares the whole sequence and sees both
// which events fired and how many times.
struct Recorder : mv::pluginCore::PresetsManager::Listener
{
    void presetLoaded (mv::pluginCore::PresetsManager&, const juce::File&) override { events.add ("loaded"); }
    void presetDirtyChanged (mv::pluginCore::PresetsManager&, bool d) override { events.add (d ? "dirty" : "clean"); }
    juce::StringArray events;
};
} // namespace

// Only stereo output with mono or stereo input passes. A disabled input, mono output and any
// surround bus are refused.
TEST (ProcessorFrame, AcceptsStereoOrMonoInWithStereoOutOnly)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::mono(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    OrynAudioProcessor processor;
    // The streamed descriptions name the failing pair in the test output.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (ProcessorFrame, HostAnswers)
{
    OrynAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Oryn");
    // An infinite tail length is expected, not a finite number of seconds.
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds()));
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    // One program, with a name: hosts list it, and a blank entry looks broken.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Out-of-range indices on both sides give an empty name rather than a failure.
    EXPECT_TRUE (processor.getProgramName (1).isEmpty());
    EXPECT_TRUE (processor.getProgramName (-1).isEmpty());

    // Both calls are expected to be ignored: the single program stays at index 0 and keeps its
    // name.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");

    EXPECT_EQ (processor.getVersionString (true), "1.0.6");
    EXPECT_EQ (processor.getVersionString (false), "1.0.6");
    EXPECT_TRUE (processor.getReleaseNotesURL().endsWith ("/releaseNotes/oryn"));
    EXPECT_TRUE (processor.getProductPageURL().endsWith ("/product/oryn"));

    // The names and version come from the product's description, which the build fills in.
    const auto& product = processor.getProductInfo();
    EXPECT_EQ (product.productName, "Oryn");
    EXPECT_EQ (product.makerName, "Morvak");
    EXPECT_EQ (product.versionString, "1.0.6");
    // Four translation tables, the same four languages the localisation tests read.
    EXPECT_EQ (product.translations.size(), 4u);
}

TEST (ProcessorFrame, VersionTextNamesTheFormat)
{
    OrynAudioProcessor processor;
    // The expected text is "v", the version, " - " and the wrapper description of this instance's
    // wrapperType, so the check holds for whatever wrapper type the test binary reports.
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    EXPECT_EQ (processor.getVersionText(), "v1.0.6 - " + juce::String (juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType)));
}

TEST (ProcessorFrame, BypassedBlocksEqualTheInput)
{
    OrynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    // Seeds 0 to 3 give four different blocks. ASSERT_EQ on floats demands bit-exact copies and
    // stops at the first differing sample.
    for (int block = 0; block < 4; ++block)
    {
        const auto input = noiseBlock (2, blockSize, block);
        auto buffer = input;
        processor.processBlockBypassed (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "block " << block << " channel " << ch << " sample " << i;
    }
}

TEST (ProcessorFrame, ResetRequestIsConsumedByExactlyOneProcessedBlock)
{
    CountingProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    const auto resetsAfterPrepare = processor.resets;

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // Restoring the processor's own state is enough to raise the reset request; the values do not
    // need to change.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (processor.isResetPending());

    juce::MidiBuffer midi;
    auto buffer = noiseBlock (2, blockSize, 1);

    processor.processBlockBypassed (buffer, midi);
    EXPECT_EQ (processor.resets, resetsAfterPrepare) << "bypassed blocks leave the request pending";
    EXPECT_TRUE (processor.isResetPending());

    // The first real processBlock serves the request: exactly one extra reset, and the flag
    // clears.
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.resets, resetsAfterPrepare + 1);
    EXPECT_FALSE (processor.isResetPending());

    // A second block must not reset again, so one request leads to one reset.
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.resets, resetsAfterPrepare + 1);
}

TEST (ProcessorFrame, FirstChangeAfterCleanNotifiesOnceAndLaterChangesNobody)
{
    OrynAudioProcessor processor;
    // Parameter changes reach the presets manager only after this call. A fresh processor starts
    // clean, so the first change is the one that flips it to dirty.
    processor.attachParameterListeners();
    Recorder first, second;
    auto& presets = processor.getPresetsManager();
    presets.addListener (&first);
    presets.addListener (&second);

    auto* feedback = processor.getParameterState().getParameter ("feedback");
    // Three changes over two parameters, yet each listener must log a single "dirty": changes made
    // while already dirty notify nobody.
    feedback->setValueNotifyingHost (0.7f);
    feedback->setValueNotifyingHost (0.8f);
    processor.getParameterState().getParameter ("size")->setValueNotifyingHost (0.1f);

    EXPECT_EQ (first.events, juce::StringArray ({ "dirty" }));
    EXPECT_EQ (second.events, juce::StringArray ({ "dirty" }));
    EXPECT_TRUE (presets.isDirty());

    // The Recorders are destroyed before the processor that owns the manager, so they are
    // unregistered first and the manager keeps no pointers to dead objects.
    presets.removeListener (&first);
    presets.removeListener (&second);
}

TEST (ProcessorFrame, EditorOpensAtTheDefaultOrTheRememberedSize)
{
    // A display large enough for any of these sizes, whatever the machine has.
    mv::pluginCore::PluginEditor::setDisplaySource ([] { return std::vector<mv::pluginCore::PluginEditor::DisplayArea>{ { { 0, 0, 3840, 2160 }, { 0, 0, 3840, 2160 } } }; });
    OrynAudioProcessor processor;
    {
        // 1050 x 900, held to the window's 2.3 ratio.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1050);
        // 1050 / 2.3 is about 456.5, rounded to 457. The height follows from the width through the
        // ratio, and the 900 is not used.
        EXPECT_EQ (editor->getHeight(), 457);
        // Tells the processor before the unique_ptr destroys the editor, so the processor drops
        // its reference first.
        processor.editorBeingDeleted (editor.get());
    }

    // The remembered width 1200 is kept, and the height again follows the ratio: 1200 / 2.3 is
    // about 521.7, which becomes 522.
    processor.setEditorSize (1200, 1000);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 522);
    processor.editorBeingDeleted (editor.get());
    // Clears the fixed display source so later tests do not inherit it.
    mv::pluginCore::PluginEditor::setDisplaySource ({});
}
