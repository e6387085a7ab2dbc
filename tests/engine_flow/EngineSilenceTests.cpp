#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace engineTest;

namespace
{
/** The octave-up branch alone, recirculating at 60 %: the slowest tail to fall silent. */
EngineParameters octaveBranchAlone()
{
    auto p = defaults;
    p.pitchShift1Gain = 100.0f;
    p.pitchShift2Gain = 0.0f;
    p.freqShiftGain = 0.0f;
    p.feedback = 60.0f;
    return p;
}

int seconds (double s) { return (int) (s * sampleRate); }

bool allZero (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = start; i < start + numSamples; ++i)
            if (buffer.getSample (channel, i) != 0.0f)
                return false;

    return true;
}
} // namespace

TEST (EngineSilence, TheLongestTailEndsInExactZeros)
{
    EngineRig rig (octaveBranchAlone());
    auto input = silence (seconds (40.0));
    const auto burst = noise (seconds (1.0), 3);

    for (int channel = 0; channel < 2; ++channel)
        input.copyFrom (channel, 0, burst, channel, 0, burst.getNumSamples());

    const auto output = rig.render (input);

    EXPECT_GT (rms (output, seconds (2.0), seconds (1.0)), 1.0e-3) << "the tail rings on after the burst";
    EXPECT_TRUE (allZero (output, seconds (39.0), seconds (1.0)));

    // The loop itself keeps falling through the float range rather than holding a level.
    for (int side = 0; side < 2; ++side)
        EXPECT_LT (std::abs (rig.engine->getPitchBranch (0).getLoopState (side)), 1.0e-20f);
}

namespace
{
/** A burst of noise, then silence. */
juce::AudioBuffer<float> burstThenSilence (double burstSeconds, double silentSeconds, juce::int64 seed)
{
    auto input = silence (seconds (burstSeconds + silentSeconds));
    const auto burst = noise (seconds (burstSeconds), seed);

    for (int channel = 0; channel < 2; ++channel)
        input.copyFrom (channel, 0, burst, channel, 0, burst.getNumSamples());

    return input;
}

float peak (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    auto largest = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        largest = std::max (largest, buffer.getMagnitude (channel, start, numSamples));

    return largest;
}
} // namespace

TEST (EngineSilence, ADecayedTailPutsTheEngineToSleepBelowMinus120Decibels)
{
    EngineRig rig;
    const auto input = burstThenSilence (1.0, 30.0, 4);
    const auto output = rig.render (input);

    ASSERT_TRUE (rig.engine->isAsleep());
    const auto slept = (int) rig.engine->getSleptSamples();
    const auto sleepStart = output.getNumSamples() - slept;
    std::cout << "asleep after " << (double) sleepStart / sampleRate << " s" << std::endl;

    EXPECT_GT (slept, seconds (1.0));
    EXPECT_TRUE (allZero (output, sleepStart, slept));
    // Going to sleep is no audible step: the tail was already far below hearing.
    EXPECT_LE (peak (output, sleepStart - seconds (1.0), seconds (1.0)), 1.0e-6f);
}

TEST (EngineSilence, WakingUpSoundsLikeAFreshStart)
{
    // Asleep, the engine holds a cleared state: the next note is the note a freshly prepared
    // engine plays, from its first sample on.
    const auto onset = noise (seconds (1.0), 9);
    auto p = withoutBranches();

    EngineRig sleeper (p);
    sleeper.render (burstThenSilence (0.5, 20.0, 4));
    ASSERT_TRUE (sleeper.engine->isAsleep());
    // Wake in the middle of a block: the first sample of the note must not be lost.
    auto late = silence (onset.getNumSamples() + 100);
    for (int channel = 0; channel < 2; ++channel)
        late.copyFrom (channel, 100, onset, channel, 0, onset.getNumSamples());
    const auto woken = sleeper.render (late);
    EXPECT_FALSE (sleeper.engine->isAsleep());

    EngineRig fresh (p);
    const auto expected = fresh.render (onset);

    EXPECT_TRUE (allZero (woken, 0, 100));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < onset.getNumSamples(); ++i)
            ASSERT_EQ (woken.getSample (channel, 100 + i), expected.getSample (channel, i)) << channel << ", " << i;
}

TEST (EngineSilence, SleepAndWakeDoNotDependOnTheBlockSize)
{
    auto p = defaults;
    p.feedback = 20.0f;

    // Burst, long silence (sleep), second burst (wake), short silence.
    auto input = burstThenSilence (0.5, 14.0, 5);
    const auto second = burstThenSilence (0.3, 1.0, 6);
    juce::AudioBuffer<float> whole (2, input.getNumSamples() + second.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
    {
        whole.copyFrom (channel, 0, input, channel, 0, input.getNumSamples());
        whole.copyFrom (channel, input.getNumSamples(), second, channel, 0, second.getNumSamples());
    }

    EngineRig reference (p);
    const auto expected = reference.render (whole, blockSize);
    ASSERT_GT (reference.engine->getSleptSamples(), 0) << "the silence must be long enough to sleep";

    for (const auto length : { 1, 77, 1000 })
    {
        EngineRig rig (p);
        const auto output = rig.render (whole, length);
        EXPECT_EQ (rig.engine->getSleptSamples(), reference.engine->getSleptSamples()) << length;

        auto mismatches = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < whole.getNumSamples(); ++i)
                mismatches += output.getSample (channel, i) != expected.getSample (channel, i) ? 1 : 0;

        EXPECT_EQ (mismatches, 0) << length;
    }
}
