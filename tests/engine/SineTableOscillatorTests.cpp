/*
 * Tests a sine oscillator whose phase is counted in table positions, 32768 per cycle, with each
 * oscillator built from an initial phase given in cycles. An oscillator is given a sample rate
 * through prepare or setSampleRate and then a frequency; each getNextValue returns the value at
 * the current phase and then moves the phase by the increment. The tests check the table's shape,
 * agreement with std::sin, and that the phase stays in [0, 32768) for negative, tiny and huge
 * steps. They also check how the increment is recomputed, what reset does, and that fillBlock and
 * fillFourInterleaved match repeated getNextValue calls bit for bit, end phase included.
 */
#include "SignalTools.h"
#include "SineTableOscillator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr double sampleRate = 48000.0;
// Allows only float rounding of exact table entries and of values read back at those entries.
constexpr float tableTolerance = 1.0e-6f;
// Bound on the largest absolute difference from a double-precision sine over one second of
// samples.
constexpr double referenceTolerance = 2.0e-5;

TEST (SineTableOscillator, TableHoldsOneCycleAndAGuard)
{
    const auto& table = SineTableOscillator::getTable();
    // 32768 entries hold one cycle and one more guard entry repeats the first, so quarter cycles
    // fall at 8192, 16384 and 24576.
    ASSERT_EQ (table.size(), 32769u);
    EXPECT_EQ (table[0], 0.0f);
    EXPECT_NEAR (table[8192], 1.0f, tableTolerance);
    EXPECT_NEAR (table[16384], 0.0f, tableTolerance);
    EXPECT_NEAR (table[24576], -1.0f, tableTolerance);
    EXPECT_EQ (table[32768], table[0]);
}

TEST (SineTableOscillator, ZeroFrequencyHoldsTheInitialPhaseValue)
{
    struct Case
    {
        double phase;
        float value;
    };

    // Initial phases are in cycles: 0.25 becomes position 8192, whose value is 1. 1.25 gives the
    // same value, so starting phases past one cycle are folded back.
    for (const auto& c : { Case{ 0.0, 0.0f }, Case{ 0.25, 1.0f }, Case{ 0.75, -1.0f }, Case{ 1.25, 1.0f } })
    {
        SineTableOscillator oscillator (c.phase);
        oscillator.prepare (sampleRate);

        // No setFrequency call is made, so every one of the 1000 values must stay at the starting
        // value.
        for (int n = 0; n < 1000; ++n)
            ASSERT_NEAR (oscillator.getNextValue(), c.value, tableTolerance) << c.phase;
    }
}

TEST (SineTableOscillator, FollowsTheReferenceSineForwardsAndBackwards)
{
    // Negative frequencies run the phase backwards, and the same sine formula gives their expected
    // values because the sine of a negative angle is the negated sine.
    for (const auto frequency : { 440.0, -440.0, 5.0, -1234.5 })
    {
        SineTableOscillator oscillator (0.0);
        oscillator.prepare (sampleRate);
        oscillator.setFrequency (frequency);

        double worst = 0.0;

        for (int n = 0; n < (int) sampleRate; ++n)
        {
            const auto expected = std::sin (measure::twoPi * frequency * (double) n / sampleRate);
            worst = std::max (worst, std::abs ((double) oscillator.getNextValue() - expected));

            const auto phase = oscillator.getPhase();
            // The phase is checked after every step, so each wrap, forwards or backwards, must
            // land inside the table length.
            ASSERT_TRUE (phase >= 0.0 && phase < 32768.0) << phase;
        }

        EXPECT_LT (worst, referenceTolerance) << frequency;
    }
}

TEST (SineTableOscillator, MeasuredFrequencyOf440Hz)
{
    SineTableOscillator oscillator (0.0);
    oscillator.prepare (sampleRate);
    oscillator.setFrequency (440.0);

    int upwardCrossings = 0;
    float previous = oscillator.getNextValue();

    // Ten seconds at 440 Hz give 4400 upward zero crossings. The first value is sin(0) = 0, which
    // is not below zero, so the start is never counted as a crossing.
    for (int n = 1; n < 10 * (int) sampleRate; ++n)
    {
        const auto value = oscillator.getNextValue();

        if (previous < 0.0f && value >= 0.0f)
            ++upwardCrossings;

        previous = value;
    }

    EXPECT_NEAR (upwardCrossings, 4400, 1);
}

TEST (SineTableOscillator, RateAndFrequencyChangesRecomputeTheIncrement)
{
    SineTableOscillator oscillator (0.0);
    oscillator.setFrequency (100.0);
    // Without a sample rate the increment stays 0 even though a frequency is set.
    EXPECT_EQ (oscillator.getIncrement(), 0.0) << "no sample rate yet";

    // The increment is frequency × 32768 / sampleRate: 100 × 32768 / 32768 = 100 positions per
    // sample, and doubling the rate to 65536 halves it to 50.
    oscillator.setSampleRate (32768.0);
    EXPECT_DOUBLE_EQ (oscillator.getIncrement(), 100.0);

    oscillator.setSampleRate (65536.0);
    EXPECT_DOUBLE_EQ (oscillator.getIncrement(), 50.0);

    // A NaN frequency is ignored and the previous 100 Hz is kept.
    oscillator.setFrequency (std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ (oscillator.getFrequency(), 100.0);
}

TEST (SineTableOscillator, ResetRestartsAtTheInitialPhase)
{
    SineTableOscillator oscillator (0.25);
    oscillator.prepare (sampleRate);
    oscillator.setFrequency (1000.0);

    for (int n = 0; n < 777; ++n)
        oscillator.getNextValue();

    oscillator.reset();
    // After 777 steps, reset returns the phase to 0.25 × 32768 = 8192, whose value is 1.
    EXPECT_DOUBLE_EQ (oscillator.getPhase(), 8192.0);
    EXPECT_NEAR (oscillator.getNextValue(), 1.0f, tableTolerance);
}

TEST (SineTableOscillator, TinyBackwardStepFromZeroWrapsInsideTheTable)
{
    // 0 minus a tiny increment plus one table length rounds to the table length itself.
    SineTableOscillator oscillator (0.0);
    oscillator.prepare (sampleRate);
    // -1e-12 Hz gives an increment of about -6.8e-13 positions, far below the spacing of doubles
    // near 32768.
    oscillator.setFrequency (-1.0e-12);

    for (int n = 0; n < 3; ++n)
    {
        EXPECT_NEAR (oscillator.getNextValue(), 0.0f, tableTolerance);
        // The phase must stay strictly below 32768 even when the sum rounds up to exactly the
        // table length.
        ASSERT_TRUE (oscillator.getPhase() >= 0.0 && oscillator.getPhase() < 32768.0) << oscillator.getPhase();
    }
}

TEST (SineTableOscillator, VeryHighAndNegativeStartingPhasesStayInTheTable)
{
    // -0.25 cycles folds to 0.75, position 24576, whose value is -1.
    SineTableOscillator negativeStart (-0.25);
    negativeStart.prepare (sampleRate);
    EXPECT_NEAR (negativeStart.getNextValue(), -1.0f, tableTolerance);

    SineTableOscillator fast (0.0);
    fast.prepare (sampleRate);
    // 1e9 Hz is about 6.8e8 positions, or roughly 20800 cycles, per step, so each step must fold
    // the phase back by many table lengths at once.
    fast.setFrequency (1.0e9);

    for (int n = 0; n < 100; ++n)
    {
        fast.getNextValue();
        ASSERT_TRUE (fast.getPhase() >= 0.0 && fast.getPhase() < 32768.0);
    }
}
TEST (SineTableOscillator, FilledBlocksMatchSingleValuesToTheBit)
{
    struct Case
    {
        const char* name;
        double initialPhase;
        double frequency;
        int stride;
    };

    // Forwards and backwards, wrapping once per cycle or many times per step.
    const Case cases[] = {
        { "slow LFO, packed", 0.11, 0.7, 1 },
        { "audio rate, every fourth slot", 0.3, 440.0, 4 },
        { "backwards, every second slot", 0.0, -1234.5, 2 },
        { "several cycles per step", 0.25, 3.0 * sampleRate + 17.0, 1 },
        { "several cycles backwards per step", 0.9, -2.5 * sampleRate, 3 },
        { "standing still", 0.75, 0.0, 1 },
    };

    constexpr int numValues = 5000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        SineTableOscillator filled (c.initialPhase), single (c.initialPhase);

        for (auto* oscillator : { &filled, &single })
        {
            oscillator->prepare (sampleRate);
            oscillator->setFrequency (c.frequency);
        }

        // The slots are prefilled with -2, which no sine value can equal, so any write between
        // strided slots shows up. The pieces run 1, 4, 13, 40, 24, 73 and so on, each cut to the
        // values left.
        std::vector<float> values ((size_t) (numValues * c.stride), -2.0f);

        // Uneven pieces, so that every piece starts from the phase the last one left.
        for (int start = 0, piece = 1; start < numValues; start += piece, piece = piece * 3 % 97 + 1)
            filled.fillBlock (values.data() + start * c.stride, std::min (piece, numValues - start), c.stride);

        // memcmp demands identical bit patterns, so even a sign difference on a zero counts as a
        // mismatch.
        for (int n = 0; n < numValues; ++n)
        {
            const auto expected = single.getNextValue();
            ASSERT_EQ (std::memcmp (&values[(size_t) (n * c.stride)], &expected, sizeof (float)), 0) << n;

            for (int gap = 1; gap < c.stride; ++gap)
                ASSERT_EQ (values[(size_t) (n * c.stride + gap)], -2.0f) << "wrote outside its slots at " << n;
        }

        // The block path must leave exactly the same phase as stepping one value at a time.
        EXPECT_EQ (filled.getPhase(), single.getPhase());
    }
}
// Four oscillators filled together write frame n of lane k at values[n × 4 + k].
TEST (SineTableOscillator, FourFilledTogetherMatchSingleValuesToTheBit)
{
    struct Case
    {
        const char* name;
        std::array<double, 4> frequencies;
    };

    // Lanes that wrap at different times, backwards, by several cycles per step, or never.
    const Case cases[] = {
        { "four slow LFOs", { 0.5, 0.625, 0.75, 0.53125 } },
        { "audio rates, one backwards", { 440.0, -1234.5, 5000.0, 3.0 } },
        { "several cycles per step, both ways", { 3.0 * sampleRate + 17.0, -2.5 * sampleRate, 0.0, -7.0 } },
        { "standing still", { 0.0, 0.0, 0.0, 0.0 } },
    };

    constexpr std::array<double, 4> initialPhases{ 0.0, 0.11, 0.25, 0.3 };
    constexpr int numValues = 5000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // filled and single start from the same four initial phases, so each lane has a reference
        // oscillator stepped on its own.
        std::array<SineTableOscillator, 4> filled{ SineTableOscillator (initialPhases[0]), SineTableOscillator (initialPhases[1]), SineTableOscillator (initialPhases[2]), SineTableOscillator (initialPhases[3]) };
        std::array<SineTableOscillator, 4> single{ SineTableOscillator (initialPhases[0]), SineTableOscillator (initialPhases[1]), SineTableOscillator (initialPhases[2]), SineTableOscillator (initialPhases[3]) };

        for (size_t k = 0; k < 4; ++k)
        {
            for (auto* oscillator : { &filled[k], &single[k] })
            {
                oscillator->prepare (sampleRate);
                oscillator->setFrequency (c.frequencies[k]);
            }
        }

        // Holds four values per frame, so lane k of frame n sits at index n × 4 + k.
        std::vector<float> values ((size_t) numValues * 4);

        for (int start = 0, piece = 1; start < numValues; start += piece, piece = piece * 3 % 97 + 1)
            SineTableOscillator::fillFourInterleaved (filled, values.data() + start * 4, std::min (piece, numValues - start));

        for (int n = 0; n < numValues; ++n)
        {
            for (size_t k = 0; k < 4; ++k)
            {
                const auto expected = single[k].getNextValue();
                ASSERT_EQ (std::memcmp (&values[(size_t) n * 4 + k], &expected, sizeof (float)), 0) << "value " << n << ", oscillator " << k;
            }
        }

        // Each lane's end phase must match its reference exactly, including lanes that stood
        // still.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (filled[k].getPhase(), single[k].getPhase()) << "oscillator " << k;
    }
}
} // namespace
