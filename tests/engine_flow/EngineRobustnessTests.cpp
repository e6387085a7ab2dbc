/*
 * Drives the engine through EngineRig and a TestPlayHead to check behaviour that should not depend
 * on the sound settings: clearing the tail on transport jumps, treating non-finite input as zero,
 * and giving the same output however the host slices blocks. It also checks that process makes no
 * heap allocation after prepare. A ScopedAllocationCounter counts the allocations made while it is
 * in scope, so each one wraps a single process call, and the last test confirms the counter sees
 * both the C allocator and operator new.
 */
#include "AllocationCounter.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace engineTest;

namespace
{
/** Plays a second of noise, then a quiet block, then jumps the transport and returns the
    block played at the new place (silent input: whatever sounds is the old tail). */
juce::AudioBuffer<float> tailAfterJump (juce::int64 jump, bool looping, bool live, double tempoAfterJump)
{
    TestPlayHead head;
    // Only the wet signal is heard, so after silent input any output is the reverb tail.
    EngineRig rig (wetOnly(), sampleRate, blockSize, &head);
    // The Live flag selects the rule under which a tempo change keeps the tail, as the cases below
    // show.
    rig.engine->setHostIsAbletonLive (live);
    (void) rig.render (noise (48000, 21));
    (void) rig.render (silence (blockSize));

    head.position += jump - blockSize; // the next block starts jump samples after the last
    head.looping = looping;
    head.bpm = tempoAfterJump;
    return rig.render (silence (blockSize));
}
} // namespace

TEST (TransportJump, ClearsOnLongJumpsButNotOnLoopsOrSteps)
{
    // Reading the cases: a jump of up to two blocks is playback and one sample more clears.
    // Backward clears unless looping, and forward clears even while looping. In Live, a jump with
    // a tempo change keeps the tail, while the same change outside Live clears it.
    const struct
    {
        const char* what;
        juce::int64 jump; // from the start of the last block to the start of this one
        bool looping, live;
        double tempo;
        bool cleared;
    } cases[] = {
        { "steady playback", blockSize, false, false, 120.0, false },
        { "forward, two blocks", 2 * blockSize, false, false, 120.0, false },
        { "forward, more than two blocks", 2 * blockSize + 1, false, false, 120.0, true },
        { "forward by a minute", 48000 * 60, false, false, 120.0, true },
        { "backward, not looping", -48000, false, false, 120.0, true },
        { "backward while looping", -48000, true, false, 120.0, false },
        { "forward while looping", 48000, true, false, 120.0, true },
        { "Live, steady tempo", 48000, false, true, 120.0, true },
        { "Live, tempo change", 48000, false, true, 121.0, false },
        { "elsewhere, tempo change", 48000, false, false, 121.0, true },
    };

    for (const auto& c : cases)
    {
        // Each case uses a fresh rig and play head, so cases do not affect one another.
        const auto block = tailAfterJump (c.jump, c.looping, c.live, c.tempo);

        // Cleared means every sample is exactly zero, while a kept tail must still be clearly
        // audible.
        if (c.cleared)
            EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f) << c.what;
        else
            EXPECT_GT (rms (block, 0, blockSize), 1.0e-3) << c.what;
    }
}

TEST (TransportJump, AStoppedTransportIsNoJump)
{
    TestPlayHead head;
    EngineRig rig (wetOnly(), sampleRate, blockSize, &head);
    (void) rig.render (noise (48000, 22));

    // Moving ten seconds while stopped must keep the tail, so a jump only counts while playing.
    head.playing = false;
    head.position += 48000 * 10;
    EXPECT_GT (rms (rig.render (silence (blockSize)), 0, blockSize), 1.0e-3);
}

TEST (NonFiniteInput, CountsAsSilenceAndTheReverbCarriesOn)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const auto clean = noise (48000, 23);

    // Both copies differ only at the fault positions, where poisoned gets the bad value and zeroed
    // gets 0.
    auto poisoned = clean;
    auto zeroed = clean;
    const struct
    {
        int channel, sample;
        float value;
    } faults[] = { { 0, 100, nan }, { 1, 100, inf }, { 0, 7000, -inf }, { 1, 20000, nan }, { 0, 20001, nan } };

    for (const auto& f : faults)
    {
        poisoned.setSample (f.channel, f.sample, f.value);
        zeroed.setSample (f.channel, f.sample, 0.0f);
    }

    EngineRig hit, reference;
    const auto output = hit.render (poisoned);
    const auto expected = reference.render (zeroed);
    ASSERT_TRUE (allFinite (output));

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << ", sample " << i;

    // A block of nothing but NaN is a block of silence; the tail rings on.
    auto allNan = silence (blockSize);
    // Every sample of both channels is NaN.
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (allNan.getWritePointer (channel), nan, blockSize);

    // hit still holds the tail left by the poisoned second, so this block shows that tail
    // surviving an all-NaN block.
    const auto afterNan = hit.render (allNan);
    ASSERT_TRUE (allFinite (afterNan));
    EXPECT_GT (rms (afterNan, 0, blockSize), 1.0e-3);
    // Fresh noise after the NaN block must sound again, so no stage is left stuck.
    EXPECT_GT (rms (hit.render (noise (24000, 24)), 0, 24000), 1.0e-3);
}

TEST (BlockSize, OutputDoesNotDependOnHowTheHostSlicesIt)
{
    // Parameters held still; every branch sounding, with reverse and a frequency shift, and a
    // pre-delay, so that every stage's state crosses block boundaries.
    auto p = defaults;
    p.freqShiftGain = 50.0f;
    p.freqShiftFreq = 35.0f;
    p.pitchShift2Reverse = 1.0f;
    p.predelayFreeTime = 37.0f;
    // The reference renders all 60000 samples in one call, far more than this prepared size.
    constexpr int prepared = 1024;

    auto input = noise (60000, 25);
    // Fades the second half out, so the end of the output is mostly tail carried across block
    // boundaries.
    input.applyGainRamp (30000, 30000, 1.0f, 0.0f);

    EngineRig whole (p, sampleRate, prepared);
    const auto reference = whole.render (input, input.getNumSamples()); // longer than prepared

    // 17 does not divide 60000, so the last slice is shorter. Each length must match the
    // single-call output exactly.
    for (const auto length : { 1, 17, 256, 1000 })
    {
        EngineRig sliced (p, sampleRate, prepared);
        const auto output = sliced.render (input, length);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), reference.getSample (channel, i))
                    << "blocks of " << length << ", channel " << channel << ", sample " << i;
    }
}

TEST (RealTime, ProcessNeitherAllocatesNorGrowsAfterPrepare)
{
    // Every parameter moves, toggles included, over blocks of changing size.
    TestPlayHead head;
    constexpr int prepared = 512;
    EngineRig rig (defaults, sampleRate, prepared, &head);
    const auto input = noise (prepared, 26);
    juce::AudioBuffer<float> block (2, prepared);
    juce::Random random (27);

    // Gives 0 for the first period steps and 1 for the next: period 7 gives 0 for steps 0 to 6 and
    // 1 for steps 7 to 13.
    const auto toggle = [] (int step, int period)
    { return (step / period) % 2 == 0 ? 0.0f : 1.0f; };
    int allocations = 0;

    for (int step = 0; step < 400; ++step)
    {
        auto& p = rig.parameters;
        p.predelaySyncOption = toggle (step, 7);
        p.predelayFreeTime = random.nextFloat() * 500.0f;
        p.predelayNoteTime = (float) random.nextInt (19); // up to 1/1: at most 4 s below
        p.feedback = random.nextFloat() * 100.0f;
        p.size = random.nextFloat() * 100.0f;
        p.diffusion = random.nextFloat() * 100.0f;
        p.freeze = toggle (step, 11);
        p.lowCut = 10.0f + random.nextFloat() * 4990.0f;
        p.hiCut = 100.0f + random.nextFloat() * 19900.0f;
        p.pitchNote1 = (float) random.nextInt (29);
        p.pitchShift1Gain = random.nextFloat() * 100.0f;
        p.pitchShift1Reverse = toggle (step, 5);
        p.pitchNote2 = (float) random.nextInt (29);
        p.pitchShift2Gain = random.nextFloat() * 100.0f;
        p.pitchShift2Reverse = toggle (step, 3);
        p.freqShiftFreq = -100.0f + random.nextFloat() * 2100.0f;
        p.freqShiftReverse = toggle (step, 4);
        p.freqShiftGain = random.nextFloat() * 100.0f;
        p.width = random.nextFloat() * 100.0f;
        p.mod = random.nextFloat() * 100.0f;
        p.dry = -60.0f + random.nextFloat() * 72.0f;
        p.wet = -60.0f + random.nextFloat() * 72.0f;
        p.dryEnabled = toggle (step, 13);
        p.wetEnabled = toggle (step, 9);
        head.bpm = 121.0 + random.nextFloat() * 120.0; // a whole note in x/8 stays within 4 s
        head.denominator = step % 2 == 0 ? 4 : 8;

        // nextInt(prepared) gives 0 to 511, so blocks run from 1 to 512 samples and never exceed
        // the prepared size.
        const auto n = 1 + random.nextInt (prepared);
        // The last argument asks the buffer to keep its memory when shrinking or regrowing within
        // it, so resizing the test block does not allocate.
        block.setSize (2, n, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, 0, n);

        {
            // Only the process call is inside the counter's scope, so the test's own buffer work
            // is not counted.
            const ScopedAllocationCounter counter;
            rig.engine->process (block, 2, 2, p, &head);
            allocations += counter.getCount();
        }

        // Advancing by exactly the block length makes each block read as steady playback, so no
        // jump clearing starts.
        head.position += n;
        ASSERT_TRUE (allFinite (block)) << "step " << step;
    }

    EXPECT_EQ (allocations, 0);
}

TEST (RealTime, TheLongestPreDelayAtTheTempoFloorAllocatesNothing)
{
    // A whole note (the note control's longest value) at 10 bpm: 24 s in x/4, 48 s in x/8;
    // x/16 asks for 96 s and is held at the longest delay prepared.
    constexpr float wholeNoteIndex = 18.0f;
    // Worked: a whole note is four quarter notes, so at 10 bpm in x/4 it lasts 4 × 6 s = 24 s and
    // in x/8 it lasts 48 s. x/16 would give 96 s, which is held at 48 s.
    const struct
    {
        double rate;
        int denominator;
        double expectedSeconds;
    } cases[] = {
        { 48000.0, 4, 24.0 }, { 48000.0, 8, 48.0 }, { 192000.0, 8, 48.0 }, { 192000.0, 16, 48.0 }, { 44100.0, 16, 48.0 },
    };

    for (const auto& c : cases)
    {
        TestPlayHead head;
        head.bpm = 10.0;
        head.denominator = c.denominator;

        auto p = defaults;
        EngineRig rig (p, c.rate, blockSize, &head);
        auto input = noise (blockSize, 3);
        (void) rig.render (input);

        // Sync switches on, the note jumps to its longest and the tempo falls to the floor.
        rig.parameters.predelaySyncOption = 1.0f;
        rig.parameters.predelayNoteTime = wholeNoteIndex;
        // 5 bpm is below the floor, yet the expected times match 10 bpm, so the tempo is held at
        // the floor.
        head.bpm = 5.0;

        int allocations = 0;
        for (int block = 0; block < 4; ++block)
        {
            auto buffer = noise (blockSize, block);
            const ScopedAllocationCounter counter;
            rig.engine->process (buffer, 2, 2, rig.parameters, &head);
            allocations += counter.getCount();
            head.position += blockSize;
        }

        const auto where = juce::String (c.rate) + " Hz, x/" + juce::String (c.denominator);
        EXPECT_EQ (allocations, 0) << where;
        // The target is the rounded sample count, for example 48 s × 44100 Hz = 2116800 samples.
        EXPECT_EQ (rig.engine->getPreDelayTargetSamples(), (float) std::round (c.expectedSeconds * c.rate)) << where;
        // The delay memory prepared beforehand must already hold the whole target, since no
        // allocation is allowed while processing.
        EXPECT_GE (rig.engine->getPreDelayCapacity(), (int) (c.expectedSeconds * c.rate)) << where;
    }
}

TEST (RealTime, TheCounterSeesAllocations)
{
    // The counter's scope covers both allocations below, so at least two must be counted.
    const ScopedAllocationCounter counter;
    juce::AudioBuffer<float> buffer (2, 100000); // the C allocator
    buffer.setSample (1, 99999, 0.25f);
    std::vector<float> values (1000); // operator new
    values[999] = buffer.getSample (1, 99999);
    EXPECT_EQ (values[999], 0.25f);
    EXPECT_GE (counter.getCount(), 2);
}
