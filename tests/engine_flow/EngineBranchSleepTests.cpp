// A branch whose level stays at 0 stops working, and comes back when turned up.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engineTest;

namespace
{
constexpr int freqShiftBranch = 2;

int seconds (double s) { return (int) (s * sampleRate); }

/** The default sound with the frequency-shift branch at the given level (first silent). */
EngineParameters freqShiftAt (float level = 0.0f)
{
    auto p = defaults;
    p.pitchShift1Gain = 60.0f;
    p.pitchShift2Gain = 40.0f;
    p.freqShiftGain = level;
    p.freqShiftFreq = 120.0f;
    return p;
}

struct Phase
{
    int start; // the sample from which these parameters apply
    EngineParameters parameters;
};

/** Renders the input in blocks, switching parameters at the start of each phase. */
juce::AudioBuffer<float> renderPhases (EngineRig& rig, const juce::AudioBuffer<float>& input, const std::vector<Phase>& phases, int blockLength = blockSize)
{
    juce::AudioBuffer<float> output (2, input.getNumSamples());

    for (size_t k = 0; k < phases.size(); ++k)
    {
        const auto start = phases[k].start;
        const auto end = k + 1 < phases.size() ? phases[k + 1].start : input.getNumSamples();
        juce::AudioBuffer<float> part (2, end - start);
        for (int channel = 0; channel < 2; ++channel)
            part.copyFrom (channel, 0, input, channel, start, end - start);

        rig.parameters = phases[k].parameters;
        const auto rendered = rig.render (part, blockLength);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, rendered, channel, 0, end - start);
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

TEST (BranchSleep, ABranchSilentFromTheStartSleepsAtOnceWhileTheOthersPlay)
{
    EngineRig rig (freqShiftAt());
    rig.render (noise (blockSize, 1));

    EXPECT_TRUE (rig.engine->isBranchAsleep (freqShiftBranch));
    EXPECT_FALSE (rig.engine->isBranchAsleep (0));
    EXPECT_FALSE (rig.engine->isBranchAsleep (1));
}

TEST (BranchSleep, ABranchTurnedDownSleepsOnlyAfterItsHold)
{
    EngineRig rig (freqShiftAt (50.0f));
    rig.render (noise (seconds (0.5), 1));
    ASSERT_FALSE (rig.engine->isBranchAsleep (freqShiftBranch));

    rig.parameters.freqShiftGain = 0.0f;
    const auto hold = seconds (OrynEngine::branchSleepAfterSeconds);
    // The level's own ramp down comes first; the hold counts from its end.
    rig.render (noise (hold - blockSize, 2));
    EXPECT_FALSE (rig.engine->isBranchAsleep (freqShiftBranch)) << "asleep before its hold";

    rig.render (noise (4 * blockSize, 3));
    EXPECT_TRUE (rig.engine->isBranchAsleep (freqShiftBranch));
    EXPECT_FALSE (rig.engine->isBranchAsleep (0));
}

TEST (BranchSleep, ALevelDippingToZeroForLessThanTheHoldKeepsTheBranchAwake)
{
    EngineRig rig (freqShiftAt (50.0f));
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
    const auto raised = freqShiftAt (100.0f);

    EngineRig stays (freqShiftAt());
    const auto silentBranch = stays.render (input);
    EngineRig woken (freqShiftAt());
    const auto output = renderPhases (woken, input, { { 0, freqShiftAt() }, { change, raised } });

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
    // Turned down, held at 0 just past the hold, then turned up: the branch must fall asleep on
    // the same sample whatever the block size, or waking would find another state.
    const auto input = noise (seconds (3.5), 7);
    const auto heard = freqShiftAt (50.0f);
    const auto raised = freqShiftAt (80.0f);
    const auto turnedDown = seconds (0.5);
    const auto levelRamp = seconds (0.01);
    const std::vector<Phase> phases{ { 0, heard },
                                     { turnedDown, freqShiftAt() },
                                     { turnedDown + levelRamp + seconds (OrynEngine::branchSleepAfterSeconds) + 5, raised } };

    EngineRig reference (heard);
    const auto expected = renderPhases (reference, input, phases);
    EngineRig rig (heard);
    const auto output = renderPhases (rig, input, phases, GetParam());

    EXPECT_EQ (largestDifference (output, expected, 0, input.getNumSamples()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Lengths, BranchSleepBlockSize, testing::Values (1, 77, 1000), [] (const testing::TestParamInfo<int>& length)
                          { return "Block" + std::to_string (length.param); });
