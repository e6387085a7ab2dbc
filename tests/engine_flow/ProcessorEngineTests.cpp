/*
 * Drives the audio processor through its host-facing calls to check several things: parameter
 * values land in the matching engine fields, a dry-only setting passes input through scaled by
 * outputGain, and restoring state silences the reverb tail. It also checks that processBlock makes
 * no heap allocation under automation, that a mono input feeds both outputs, and that every
 * pre-delay note fits the engine's reserved time. The helpers build seeded stereo noise, set
 * parameters by plain value through the host's normalisation, and average RMS over two channels.
 * PreparedProcessor sets a stereo layout and fixes the engine's jitter seed before prepareToPlay,
 * so each test starts from the same prepared engine.
 */
#include "AllocationCounter.h"
#include "OrynAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Factor the dry-only tests expect between each input and output sample once dry sits at 0 dB and
// the wet path is off.
constexpr float outputGain = 2.0f;

// The same seed always gives the same block, so a test can rebuild an input to compare against;
// nextFloat is in [0, 1), so samples lie in [-0.5, 0.5) on both channels.
juce::AudioBuffer<float> noiseBlock (int numSamples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

// Converts the plain value into the parameter's 0..1 range and sets it the way a host does. A
// failed ASSERT_NE only returns from this helper, so the calling test records the failure but
// keeps running.
void setPlain (OrynAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.getParameterState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Averages the RMS of channels 0 and 1 over the whole buffer, so the buffer needs at least two
// channels.
double rms (const juce::AudioBuffer<float>& buffer)
{
    return (double) (buffer.getRMSLevel (0, 0, buffer.getNumSamples()) + buffer.getRMSLevel (1, 0, buffer.getNumSamples())) * 0.5;
}

struct PreparedProcessor
{
    // The two-in, two-out layout and the jitter seed are set before prepareToPlay, so preparation
    // sees both.
    PreparedProcessor()
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.getEngine().setJitterSeed (1);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Takes the block by value and returns the processed copy, so the caller's input stays
    // untouched for comparison; the MIDI buffer is always empty.
    juce::AudioBuffer<float> play (juce::AudioBuffer<float> block)
    {
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        return block;
    }

    OrynAudioProcessor processor;
};
} // namespace

TEST (ProcessorEngine, ReadsEveryParameterIntoItsOwnField)
{
    // Each parameter gets a value of its own; each must arrive in the field of its name.
    const struct
    {
        const char* id;
        // A pointer to member, so a single loop can read the matching field out of any
        // EngineParameters value with .*.
        float EngineParameters::*field;
        float defaultValue; // the host default, written out apart from the parameter table
        float value;
    } cases[] = {
        { "predelaySyncOption", &EngineParameters::predelaySyncOption, 0.0f, 1.0f },
        { "predelayFreeTime", &EngineParameters::predelayFreeTime, 0.0f, 250.0f },
        { "predelayNoteTime", &EngineParameters::predelayNoteTime, 6.0f, 3.0f },
        { "feedback", &EngineParameters::feedback, 50.0f, 11.0f },
        { "size", &EngineParameters::size, 80.0f, 12.0f },
        { "diffusion", &EngineParameters::diffusion, 100.0f, 13.0f },
        { "freeze", &EngineParameters::freeze, 0.0f, 1.0f },
        { "lowCut", &EngineParameters::lowCut, 10.0f, 400.0f },
        { "hiCut", &EngineParameters::hiCut, 20000.0f, 7000.0f },
        { "pitchNote1", &EngineParameters::pitchNote1, 26.0f, 4.0f },
        { "pitchShift1Gain", &EngineParameters::pitchShift1Gain, 90.0f, 14.0f },
        { "pitchShift1Reverse", &EngineParameters::pitchShift1Reverse, 0.0f, 1.0f },
        { "pitchNote2", &EngineParameters::pitchNote2, 28.0f, 5.0f },
        { "pitchShift2Gain", &EngineParameters::pitchShift2Gain, 75.0f, 15.0f },
        { "pitchShift2Reverse", &EngineParameters::pitchShift2Reverse, 0.0f, 1.0f },
        { "freqShiftFreq", &EngineParameters::freqShiftFreq, 0.0f, 600.0f },
        { "freqShiftReverse", &EngineParameters::freqShiftReverse, 0.0f, 1.0f },
        { "freqShiftGain", &EngineParameters::freqShiftGain, 0.0f, 16.0f },
        { "width", &EngineParameters::width, 100.0f, 17.0f },
        { "mod", &EngineParameters::mod, 50.0f, 18.0f },
        { "dry", &EngineParameters::dry, -6.0f, -20.0f },
        { "wet", &EngineParameters::wet, -6.0f, -30.0f },
        { "dryEnabled", &EngineParameters::dryEnabled, 1.0f, 0.0f },
        { "wetEnabled", &EngineParameters::wetEnabled, 1.0f, 0.0f },
    };

    OrynAudioProcessor processor;
    // Read before any change, so each field is checked against its host default first.
    const auto before = processor.readEngineParameters();
    for (const auto& c : cases)
        EXPECT_NEAR (before.*c.field, c.defaultValue, 0.001f) << c.id << " default";

    for (const auto& c : cases)
        setPlain (processor, c.id, c.value);

    const auto after = processor.readEngineParameters();
    // The 0.01 tolerance covers the round trip from plain value to 0..1 and back.
    for (const auto& c : cases)
        EXPECT_NEAR (after.*c.field, c.value, 0.01f) << c.id;
}

TEST (ProcessorEngine, DryOnlyRendersTheInputTimesTwo)
{
    PreparedProcessor rig;
    setPlain (rig.processor, "dry", 0.0f);
    setPlain (rig.processor, "wetEnabled", 0.0f);
    rig.processor.prepareToPlay (sampleRate, blockSize); // dry jumps to 0 dB, wet fades out

    (void) rig.play (noiseBlock (blockSize, 1));
    (void) rig.play (noiseBlock (blockSize, 2));

    // The two earlier blocks let the ramps settle. From seed 3 on, ASSERT_EQ compares floats with
    // no tolerance, so every sample must equal input times outputGain exactly.
    for (juce::int64 seed = 3; seed < 8; ++seed)
    {
        const auto input = noiseBlock (blockSize, seed);
        const auto output = rig.play (input);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i) * outputGain);
    }
}

TEST (ProcessorEngine, ARestoredStateStartsFromASilentEngine)
{
    PreparedProcessor rig;
    setPlain (rig.processor, "dryEnabled", 0.0f);

    // 100 blocks of 256 samples at 48 kHz feed about 0.53 s of noise into a wet-only path, enough
    // to leave a ringing tail.
    for (int i = 0; i < 100; ++i)
        (void) rig.play (noiseBlock (blockSize, i));

    juce::AudioBuffer<float> quiet (2, blockSize);
    quiet.clear();
    EXPECT_GT (rms (rig.play (quiet)), 1.0e-3) << "the tail rings before the restore";

    // Saves the state and loads it back into the same processor. The next silent block must then
    // be exactly zero, so the restore has to clear the engine's stored audio and not just reapply
    // parameters.
    juce::MemoryBlock state;
    rig.processor.getStateInformation (state);
    rig.processor.setStateInformation (state.getData(), (int) state.getSize());

    quiet.clear();
    EXPECT_EQ (rms (rig.play (quiet)), 0.0);
}

TEST (ProcessorEngine, ProcessBlockAllocatesNothingWhileParametersMove)
{
    PreparedProcessor rig;
    juce::Random random (9);
    int allocations = 0;

    // Block lengths run from 1 to blockSize (nextInt gives 0..255, plus one), so short and uneven
    // blocks are covered as well.
    for (int step = 0; step < 200; ++step)
    {
        // Host automation: every parameter to a new place before the block.
        for (auto* parameter : rig.processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        // The longest synced pre-delay at the slowest tempo would grow the lines: stay free.
        setPlain (rig.processor, "predelaySyncOption", 0.0f);

        auto block = noiseBlock (1 + random.nextInt (blockSize), step);
        juce::MidiBuffer midi;
        {
            // Only processBlock is inside the counting scope; parameter changes and buffer
            // creation happen outside it.
            const ScopedAllocationCounter counter;
            rig.processor.processBlock (block, midi);
            allocations += counter.getCount();
        }
    }

    EXPECT_EQ (allocations, 0);
}

TEST (ProcessorEngine, MonoInputReachesBothSides)
{
    OrynAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // Mono in and stereo out must be accepted; the layout is set before prepareToPlay so
    // preparation uses it.
    ASSERT_TRUE (processor.setBusesLayout (layout));
    setPlain (processor, "dry", 0.0f);
    setPlain (processor, "wetEnabled", 0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    // A silent warm-up call lets the wet fade-out and the gain ramps finish before the compared
    // block.
    juce::AudioBuffer<float> warmUp (2, blockSize * 4);
    warmUp.clear();
    processor.processBlock (warmUp, midi);

    auto block = noiseBlock (blockSize, 10);
    const auto input = block;
    // The noise block has two channels, but only channel 0 is the mono input. Both outputs must
    // equal it times outputGain, so channel 1's own noise must not leak through.
    processor.processBlock (block, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (block.getSample (channel, i), input.getSample (0, i) * outputGain);
}

TEST (ProcessorEngine, TheLongestNoteTheControlOffersFitsThePreparedPreDelay)
{
    // The engine reserves its pre-delay for the longest note at the tempo floor in x/8; a
    // longer note in the control would reach past it.
    OrynAudioProcessor processor;
    auto* note = processor.getParameterState().getParameter ("predelayNoteTime");
    ASSERT_NE (note, nullptr);

    double longest = 0.0;
    const auto range = note->getNormalisableRange().getRange();
    // Steps through every integer index of the parameter's range, end included, and converts each
    // note to seconds in x/8 at the lowest tempo, where durations are longest.
    for (auto index = range.getStart(); index <= range.getEnd(); index += 1.0f)
        longest = juce::jmax (longest, (double) TempoSyncedTime::syncedSeconds (NoteTable::fractionFor (index), 8, TempoSyncedTime::minimumTempoBpm));

    EXPECT_GT (longest, 0.0);
    EXPECT_LE (longest, OrynEngine::longestPreDelaySeconds);
}
