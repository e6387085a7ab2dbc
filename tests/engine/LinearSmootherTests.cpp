/*
 * Tests isApproximatelyEqual and LinearSmoother: how ramp length follows from rate and seconds,
 * the shape and end of a ramp, when new targets are accepted or ignored, and applyGain on a
 * juce::AudioBuffer. Each test sets the ramp length with reset (rate, seconds) or reset (steps),
 * then calls setTargetValue, then advances one step per getNextValue call or per sample inside
 * applyGain. Several tests poll isSmoothing to count the steps left. The GainRamp fixture fills a
 * 2-channel, 64-sample buffer with 0.5, so each output sample shows directly the gain applied to
 * it.
 */
#include "CaseNames.h"
#include "LinearSmoother.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate44k = 44100.0;
constexpr double tenMs = 0.01;
// 0.01 s × 44100 Hz = 441 steps.
constexpr int tenMsSteps44k = 441;

struct ApproximateCase
{
    float a, b;
    bool expected;
};

class ApproximateEquality : public ::testing::TestWithParam<ApproximateCase>
{
};

TEST_P (ApproximateEquality, FollowsRelativeAndAbsoluteTolerance)
{
    const auto& c = GetParam();
    EXPECT_EQ (isApproximatelyEqual (c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Both argument orders are checked, so the comparison must be symmetric.
    EXPECT_EQ (isApproximatelyEqual (c.b, c.a), c.expected) << "symmetry";
}

const auto epsilon = std::numeric_limits<float>::epsilon();
const auto infinity = std::numeric_limits<float>::infinity();
const auto notANumber = std::numeric_limits<float>::quiet_NaN();

// Near 1 a gap of one epsilon counts as equal and two do not. At 1000, one ulp counts as equal and
// two do not, so the tolerance scales with magnitude. Near zero, 1e-39 passes and 1e-37 fails.
// Infinity equals itself but not the largest finite float, and NaN equals nothing.
INSTANTIATE_TEST_SUITE_P (Cases,
                          ApproximateEquality,
                          ::testing::Values (ApproximateCase{ 1.0f, 1.0f + epsilon, true },
                                             ApproximateCase{ 1.0f, 1.0f + 2.0f * epsilon, false },
                                             ApproximateCase{ 1000.0f, std::nextafter (1000.0f, 2000.0f), true },
                                             ApproximateCase{ 1000.0f, std::nextafter (std::nextafter (1000.0f, 2000.0f), 2000.0f), false },
                                             ApproximateCase{ -1.0f, -1.0f - epsilon, true },
                                             ApproximateCase{ 0.0f, 1.0e-39f, true },
                                             ApproximateCase{ 0.0f, 1.0e-37f, false },
                                             ApproximateCase{ 0.0f, -0.0f, true },
                                             ApproximateCase{ infinity, infinity, true },
                                             ApproximateCase{ infinity, std::numeric_limits<float>::max(), false },
                                             ApproximateCase{ notANumber, notANumber, false },
                                             ApproximateCase{ notANumber, 0.0f, false }),
                          [] (const auto& testInfo)
                          {
                              using oryn::test::numberName;
                              const auto& c = testInfo.param;
                              // The name joins both numbers with the expected outcome, so each
                              // case is distinct.
                              return numberName (c.a) + "_vs_" + numberName (c.b) + (c.expected ? "_equal" : "_differ");
                          });

TEST (LinearSmoother, RampOf441StepsReachesTargetExactlyOnThe441stValue)
{
    LinearSmoother smoother;
    smoother.reset (sampleRate44k, tenMs);
    ASSERT_EQ (smoother.getRampLengthInSteps(), tenMsSteps44k);

    const auto target = 0.7f;
    smoother.setTargetValue (target);

    // Steps 1 to 440 give target·k/441 (step 1 is 0.7/441 ≈ 0.00159), stay strictly below the
    // target, and keep isSmoothing true.
    for (int step = 1; step < tenMsSteps44k; ++step)
    {
        const auto value = smoother.getNextValue();
        EXPECT_NEAR (value, target * (float) step / (float) tenMsSteps44k, 1.0e-5f) << step;
        EXPECT_LT (value, target) << step;
        ASSERT_TRUE (smoother.isSmoothing()) << step;
    }

    // The 441st value must equal the target exactly, not approximately, and the value then holds.
    EXPECT_EQ (smoother.getNextValue(), target);
    EXPECT_FALSE (smoother.isSmoothing());

    for (int step = 0; step < 10; ++step)
        EXPECT_EQ (smoother.getNextValue(), target);
}

TEST (LinearSmoother, RampLengthIsTheFloorOfSecondsTimesRate)
{
    // 0.01 s given in single precision is slightly less than 0.01.
    const auto singlePrecisionTenMs = (double) 0.01f;

    struct Case
    {
        double rate, seconds;
        int steps;
    };

    // (double) 0.01f is about 0.0099999998, so 44100 × that is 440.99999… and floors to 440, and
    // 48000 gives 479. A zero rate or negative seconds give zero steps.
    for (const auto& c : { Case{ 44100.0, singlePrecisionTenMs, 440 },
                           Case{ 48000.0, singlePrecisionTenMs, 479 },
                           Case{ 48000.0, tenMs, 480 },
                           Case{ 96000.0, 0.2, 19200 },
                           Case{ 0.0, tenMs, 0 },
                           Case{ 48000.0, -1.0, 0 } })
    {
        LinearSmoother smoother;
        smoother.reset (c.rate, c.seconds);
        EXPECT_EQ (smoother.getRampLengthInSteps(), c.steps) << c.rate << " Hz, " << c.seconds << " s";

        smoother.setTargetValue (1.0f);
        int count = 0;

        // The number of getNextValue calls until isSmoothing turns false must equal the ramp
        // length, ending exactly on the target.
        while (smoother.isSmoothing())
        {
            smoother.getNextValue();
            ++count;
        }

        EXPECT_EQ (count, c.steps);
        EXPECT_EQ (smoother.getCurrentValue(), 1.0f);
    }
}

TEST (LinearSmoother, TargetWithinToleranceDoesNotRestartTheRamp)
{
    LinearSmoother smoother;
    // This overload sets the ramp length directly in steps.
    smoother.reset (tenMsSteps44k);
    smoother.setTargetValue (1.0f);

    for (int step = 0; step < 100; ++step)
        smoother.getNextValue();

    // One epsilon away: the framework would restart a 441-step ramp here.
    smoother.setTargetValue (1.0f + std::numeric_limits<float>::epsilon());

    int remaining = 0;

    while (smoother.isSmoothing())
    {
        smoother.getNextValue();
        ++remaining;
    }

    // The ramp runs its remaining 341 steps unchanged and ends on the first target, 1.0, exactly.
    EXPECT_EQ (remaining, tenMsSteps44k - 100);
    EXPECT_EQ (smoother.getCurrentValue(), 1.0f);
}

TEST (LinearSmoother, NonFiniteTargetsAreIgnored)
{
    LinearSmoother smoother;
    smoother.reset (tenMsSteps44k);
    // Sets both current and target values with no ramp.
    smoother.setCurrentAndTargetValue (0.25f);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        smoother.setTargetValue (bad);
        EXPECT_FALSE (smoother.isSmoothing());
        // Each non-finite target is dropped: no ramp starts and the value stays 0.25.
        EXPECT_EQ (smoother.getNextValue(), 0.25f);
    }
}

TEST (LinearSmoother, NewTargetRestartsFromTheCurrentValueAndZeroStepsJumps)
{
    LinearSmoother smoother;
    smoother.reset (10);
    smoother.setTargetValue (1.0f);

    for (int step = 0; step < 5; ++step)
        smoother.getNextValue();

    const auto halfway = smoother.getCurrentValue();
    // After 5 of 10 steps from 0 toward 1, the value is 0.5.
    EXPECT_FLOAT_EQ (halfway, 0.5f);

    smoother.setTargetValue (0.0f);
    // The new target restarts a 10-step ramp from 0.5, so the first step is 0.5 - 0.5/10 = 0.45.
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 0.45f);

    LinearSmoother immediate (0.25f);
    // With zero steps, setTargetValue jumps straight to the target.
    immediate.reset (0);
    immediate.setTargetValue (0.75f);
    EXPECT_FALSE (immediate.isSmoothing());
    EXPECT_EQ (immediate.getCurrentValue(), 0.75f);
    EXPECT_EQ (immediate.getNextValue(), 0.75f);
}

TEST (LinearSmoother, ResetJumpsToTheTarget)
{
    LinearSmoother smoother;
    smoother.reset (100);
    smoother.setTargetValue (2.0f);
    smoother.getNextValue();

    // Changing the ramp length mid-ramp ends the ramp at the target, 2.0, rather than keeping the
    // partial value.
    smoother.reset (sampleRate44k, tenMs);
    EXPECT_FALSE (smoother.isSmoothing());
    EXPECT_EQ (smoother.getCurrentValue(), 2.0f);
}

// The gain ramp over a buffer.
class GainRamp : public ::testing::Test
{
protected:
    static constexpr int numChannels = 2;
    static constexpr int numSamples = 64;
    static constexpr float signalValue = 0.5f;

    void SetUp() override
    {
        // Every sample on both channels starts at signalValue, so the expected output is simply
        // signalValue times the gain.
        buffer.setSize (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, signalValue);
    }

    juce::AudioBuffer<float> buffer;
};

TEST_F (GainRamp, SteadyGainScalesEverySample)
{
    LinearSmoother gain (0.25f);
    // With a steady gain of 0.25, every sample becomes 0.125.
    gain.applyGain (buffer, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (buffer.getSample (channel, i), signalValue * 0.25f);
}

TEST_F (GainRamp, GainApproximatelyOneLeavesTheSignalUntouched)
{
    // 1 - ε/2 is within tolerance of 1, so applyGain must leave samples bit-for-bit at 0.5 instead
    // of multiplying. Only channel 1 is checked.
    LinearSmoother gain (1.0f - std::numeric_limits<float>::epsilon() / 2.0f);
    gain.applyGain (buffer, numSamples);

    for (int i = 0; i < numSamples; ++i)
        ASSERT_EQ (buffer.getSample (1, i), signalValue);
}

TEST_F (GainRamp, GainApproximatelyZeroSilencesWithoutMarkingClear)
{
    // 1e-39 counts as zero, so every sample must become exactly 0.0f. The buffer's cleared flag
    // must still stay false.
    LinearSmoother gain (1.0e-39f);
    gain.applyGain (buffer, numSamples);

    EXPECT_FALSE (buffer.hasBeenCleared());

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (buffer.getSample (channel, i), 0.0f);
}

TEST_F (GainRamp, RampMultipliesEachSampleByTheNextValue)
{
    LinearSmoother gain (0.0f);
    // The ramp covers half the buffer, so sample i gets gain (i+1)/32 for i < 32 and 1 after that:
    // sample 0 gives 0.5/32 = 0.015625 and sample 31 gives 0.5.
    gain.reset (numSamples / 2);
    gain.setTargetValue (1.0f);
    gain.applyGain (buffer, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto expectedGain = i < numSamples / 2 ? (float) (i + 1) / (float) (numSamples / 2) : 1.0f;

        for (int channel = 0; channel < numChannels; ++channel)
            ASSERT_NEAR (buffer.getSample (channel, i), signalValue * expectedGain, 1.0e-6f) << i;
    }

    EXPECT_FALSE (gain.isSmoothing());
}

TEST_F (GainRamp, ClearBufferStaysClearWhenSteadyAndIsMarkedNotClearWhenRamping)
{
    // A cleared buffer under a steady gain keeps its cleared flag. A ramp over it drops the flag
    // even though every sample stays 0.
    buffer.clear();
    LinearSmoother steady (0.5f);
    steady.applyGain (buffer, numSamples);
    EXPECT_TRUE (buffer.hasBeenCleared());

    LinearSmoother ramping (0.0f);
    ramping.reset (numSamples);
    ramping.setTargetValue (1.0f);
    ramping.applyGain (buffer, numSamples);
    EXPECT_FALSE (buffer.hasBeenCleared());
    EXPECT_EQ (buffer.getMagnitude (0, numSamples), 0.0f);
}

TEST (GainRampWithoutChannels, StillAdvancesTheSmoother)
{
    // The buffer has no channels; applyGain must still advance the smoother 40 steps, to 40/100 =
    // 0.4 with the ramp unfinished.
    juce::AudioBuffer<float> empty;
    LinearSmoother gain (0.0f);
    gain.reset (100);
    gain.setTargetValue (1.0f);
    gain.applyGain (empty, 40);

    EXPECT_FLOAT_EQ (gain.getCurrentValue(), 0.4f);
    EXPECT_TRUE (gain.isSmoothing());
}
} // namespace
