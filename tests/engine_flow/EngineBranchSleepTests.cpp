// A branch whose level stays at 0 stops working, and comes back when turned up.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace engineTest;

namespace
{
constexpr int freqShiftBranch = 2;

int seconds (double s) { return (int) (s * sampleRate); }

/** The default sound, the frequency-shift branch first silent. */
EngineParameters freqShiftSilent()
{
    auto p = defaults;
    p.pitchShift1Gain = 60.0f;
    p.pitchShift2Gain = 40.0f;
    p.freqShiftGain = 0.0f;
    p.freqShiftFreq = 120.0f;
    return p;
}

/** Renders the input in blocks, switching to the second parameters at sample `change`. */
juce::AudioBuffer<float> renderWithChange (EngineRig& rig, const juce::AudioBuffer<float>& input, int change, const EngineParameters& after, int blockLength = blockSize)
{
    juce::AudioBuffer<float> first (2, change), second (2, input.getNumSamples() - change);
    for (int channel = 0; channel < 2; ++channel)
    {
        first.copyFrom (channel, 0, input, channel, 0, change);
        second.copyFrom (channel, 0, input, channel, change, second.getNumSamples());
    }

    const auto before = rig.render (first, blockLength);
    rig.parameters = after;
    const auto rest = rig.render (second, blockLength);

    juce::AudioBuffer<float> output (2, input.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
    {
        output.copyFrom (channel, 0, before, channel, 0, change);
        output.copyFrom (channel, change, rest, channel, 0, rest.getNumSamples());
    }
    return output;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start, int numSamples)
{
    auto largest = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = start; i < start + numSamples; ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}
} // namespace

TEST (BranchSleep, ASilentBranchSleepsOnlyAfterItsHoldWhileTheOthersPlayOn)
{
    EngineRig rig (freqShiftSilent());
    const auto hold = seconds (OrynEngine::branchSleepAfterSeconds);

    rig.render (noise (hold - blockSize, 1));
    EXPECT_FALSE (rig.engine->isBranchAsleep (freqShiftBranch)) << "asleep before its hold";

    rig.render (noise (2 * blockSize, 2));
    EXPECT_TRUE (rig.engine->isBranchAsleep (freqShiftBranch));
    EXPECT_FALSE (rig.engine->isBranchAsleep (0));
    EXPECT_FALSE (rig.engine->isBranchAsleep (1));
}

TEST (BranchSleep, ALevelDippingToZeroForLessThanTheHoldKeepsTheBranchAwake)
{
    auto p = freqShiftSilent();
    p.freqShiftGain = 50.0f;
    EngineRig rig (p);
    rig.render (noise (seconds (1.0), 3));

    rig.parameters.freqShiftGain = 0.0f;
    rig.render (noise (seconds (OrynEngine::branchSleepAfterSeconds) / 2, 4));
    rig.parameters.freqShiftGain = 50.0f;
    rig.render (noise (seconds (OrynEngine::branchSleepAfterSeconds), 5));

    EXPECT_FALSE (rig.engine->isBranchAsleep (freqShiftBranch));
}

TEST (BranchSleep, TurningTheLevelUpWakesItWithoutAClick)
{
    const auto input = noise (seconds (4.0), 6);
    const auto change = seconds (3.0);
    auto raised = freqShiftSilent();
    raised.freqShiftGain = 100.0f;

    EngineRig stays (freqShiftSilent());
    const auto silentBranch = stays.render (input);
    EngineRig woken (freqShiftSilent());
    const auto output = renderWithChange (woken, input, change, raised);

    EXPECT_FALSE (woken.engine->isBranchAsleep (freqShiftBranch));
    EXPECT_EQ (largestDifference (output, silentBranch, 0, change), 0.0f) << "a sleeping branch changed the sound";

    // The branch is heard again, faded in by its level ramp rather than switched on.
    const auto heard = largestDifference (output, silentBranch, change + seconds (0.1), seconds (0.9));
    EXPECT_GT (heard, 0.01f);
    EXPECT_LT (largestDifference (output, silentBranch, change, seconds (0.001)), 0.1f * heard);
}

class BranchSleepBlockSize : public testing::TestWithParam<int>
{
};

TEST_P (BranchSleepBlockSize, SleepAndWakeGiveTheSameSamples)
{
    // Level 0 past the hold, then turned up: the branch must fall asleep on the same sample
    // whatever the block size, or waking would find another state.
    const auto input = noise (seconds (3.0), 7);
    const auto change = seconds (OrynEngine::branchSleepAfterSeconds) + 5;
    auto raised = freqShiftSilent();
    raised.freqShiftGain = 80.0f;

    EngineRig reference (freqShiftSilent());
    const auto expected = renderWithChange (reference, input, change, raised);
    EngineRig rig (freqShiftSilent(), sampleRate, blockSize);
    const auto output = renderWithChange (rig, input, change, raised, GetParam());

    EXPECT_EQ (largestDifference (output, expected, 0, input.getNumSamples()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Lengths, BranchSleepBlockSize, testing::Values (1, 77, 1000), [] (const testing::TestParamInfo<int>& length)
                          { return "Block" + std::to_string (length.param); });
