#include "EngineTestSupport.h"

#include <gtest/gtest.h>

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
