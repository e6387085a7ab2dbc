/*
 * Checks the all-pass section: a pure fractional delay at coefficient zero, unit energy and unit
 * gain for other coefficients, clamping of delay and coefficient, a capacity that only grows,
 * silence after reset, and a four-at-a-time scaled block run that matches per-sample processing
 * bit for bit. Each section is prepared with a capacity before delays are set, and delays are held
 * within 1 and that capacity. Energy, RMS and sine input come from the shared signal helpers.
 */
#include "AllPassFilter.h"
#include "CaseNames.h"
#include "SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
TEST (AllPassSection, ZeroCoefficientIsAPureFractionalDelayAcrossTheWrapPoint)
{
    AllPassFilter section;
    section.prepare (4);
    section.setCoefficient (0.0f);

    // Delays at both ends and between; with capacity 4 the 40 samples wrap the buffer many times.
    for (const auto delay : { 1.0f, 1.25f, 2.5f, 3.75f, 4.0f })
    {
        section.reset();
        section.setDelay (delay);

        for (int n = 0; n < 40; ++n)
        {
            const auto x = (float) n;
            const auto y = section.processSample (x);

            // Once the line holds enough input, y must equal n - delay: for delay 2.5 at n 10 the
            // output is 7.5.
            if ((float) n >= delay + 1.0f)
            {
                ASSERT_NEAR (x - y, delay, 1.0e-5f) << "delay " << delay << ", n " << n;
            }
        }
    }
}

TEST (AllPassSection, DelayEqualToTheCapacityReadsTheOldestSample)
{
    constexpr int capacity = 37;
    AllPassFilter section;
    section.prepare (capacity);
    section.setDelay ((float) capacity);

    std::vector<float> output;

    for (int n = 0; n < 3 * capacity; ++n)
        output.push_back (section.processSample (n == 0 ? 1.0f : 0.0f));

    // The impulse comes out unchanged after 37 samples, and the exact energy of 1 means every
    // other output sample is zero.
    EXPECT_EQ (output[capacity], 1.0f);
    EXPECT_EQ (measure::energy (output, 0, output.size()), 1.0);
}

struct AllPassCase
{
    float coefficient;
    float delay;
};

class AllPassMagnitude : public ::testing::TestWithParam<AllPassCase>
{
};

TEST_P (AllPassMagnitude, ImpulseResponseHasUnitEnergy)
{
    const auto& c = GetParam();
    AllPassFilter section;
    section.prepare (64);
    section.setCoefficient (c.coefficient);
    section.setDelay (c.delay);

    std::vector<float> output;

    for (int n = 0; n < 20000; ++n)
        output.push_back (section.processSample (n == 0 ? 1.0f : 0.0f));

    // The first output is the coefficient times the impulse, before any delayed sample arrives.
    EXPECT_NEAR (output[0], c.coefficient, 1.0e-7f) << "instant part";
    EXPECT_NEAR (measure::energy (output, 0, output.size()), 1.0, 1.0e-5);
}

TEST_P (AllPassMagnitude, SinesPassWithUnitGain)
{
    const auto& c = GetParam();
    constexpr double sampleRate = 44100.0;

    for (const auto frequency : { 100.0, 3000.0, 15000.0 })
    {
        AllPassFilter section;
        section.prepare (64);
        section.setCoefficient (c.coefficient);
        section.setDelay (c.delay);

        const auto input = measure::sine (frequency, sampleRate, 20000);
        std::vector<float> output;

        for (const auto x : input)
            output.push_back (section.processSample (x));

        // RMS is compared over the second half only, so the start-up transient does not count.
        EXPECT_NEAR (measure::rms (output, 10000, 20000) / measure::rms (input, 10000, 20000), 1.0, 2.0e-3) << frequency;
    }
}

INSTANTIATE_TEST_SUITE_P (Coefficients,
                          AllPassMagnitude,
                          ::testing::Values (AllPassCase{ -0.7f, 7.0f },
                                             AllPassCase{ 0.7f, 13.0f },
                                             AllPassCase{ 0.3f, 1.0f },
                                             AllPassCase{ -0.95f, 64.0f },
                                             AllPassCase{ 0.0f, 20.0f }),
                          [] (const auto& testInfo)
                          {
                              using oryn::test::numberName;
                              return "Gain" + numberName (testInfo.param.coefficient) + "_Delay" + numberName (testInfo.param.delay);
                          });

TEST (AllPassSection, DelayIsHeldWithinOneSampleAndTheCapacity)
{
    AllPassFilter section;
    section.prepare (16);

    section.setDelay (0.2f);
    // 0.2 is raised to 1, 100 is cut to the capacity 16, and NaN falls to 1.
    EXPECT_EQ (section.getDelay(), 1.0f);
    section.setDelay (100.0f);
    EXPECT_EQ (section.getDelay(), 16.0f);
    section.setDelay (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (section.getDelay(), 1.0f);

    section.setCoefficient (3.0f);
    // A coefficient of 3 is held at 1.
    EXPECT_EQ (section.getCoefficient(), 1.0f);
}

TEST (AllPassSection, GrowsButNeverShrinksAndStartsSilent)
{
    AllPassFilter section;
    // Before any prepare there is no buffer, and processing returns 0.
    EXPECT_EQ (section.processSample (1.0f), 0.0f) << "no memory yet";

    section.prepare (100);
    section.prepare (10);
    // The smaller second prepare keeps the capacity at 100.
    EXPECT_EQ (section.getCapacity(), 100);

    section.setDelay (5.0f);
    section.setCoefficient (0.5f);

    for (int n = 0; n < 50; ++n)
        section.processSample (1.0f);

    section.reset();

    // 200 zero samples, twice the capacity, must all give exactly 0, so reset has cleared the
    // whole buffer and the filter state.
    for (int n = 0; n < 200; ++n)
        ASSERT_EQ (section.processSample (0.0f), 0.0f);
}
// A size ramp runs a section over a block with a delay of its own per sample (length x scale),
// worked out four at a time: it must give what setting each delay and running one sample at a
// time gives, bit for bit, including the delays the section holds within 1 ... capacity.
struct ScaledRun
{
    const char* name;
    float length;
    std::vector<float> scales;
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo (const ScaledRun& run, std::ostream* os)
{
    *os << run.name;
}

// Linear steps with both ends included: rampFrom (0.5f, 0.6f, 45) moves by 0.1 / 44 per sample.
std::vector<float> rampFrom (float from, float to, int numSamples)
{
    std::vector<float> scales;

    for (int n = 0; n < numSamples; ++n)
        scales.push_back (from + (to - from) * (float) n / (float) (numSamples - 1));

    return scales;
}

class AllPassScaledBlock : public ::testing::TestWithParam<ScaledRun>
{
};

TEST_P (AllPassScaledBlock, MatchesSettingTheDelayAtEverySample)
{
    constexpr int capacity = 61;
    const auto& run = GetParam();
    const auto numSamples = (int) run.scales.size();

    AllPassFilter perSample, scaled;

    // Both sections get the same capacity and coefficient, so only the processing path differs.
    for (auto* section : { &perSample, &scaled })
    {
        section->prepare (capacity);
        section->setCoefficient (-0.6f);
    }

    // Several passes, so that the block starts at every kind of ring position.
    for (int pass = 0; pass < 7; ++pass)
    {
        std::vector<float> want ((size_t) numSamples), got ((size_t) numSamples);

        for (int n = 0; n < numSamples; ++n)
            want[(size_t) n] = got[(size_t) n] = std::sin (0.37f * (float) (n + pass * numSamples)) + (n % 5 == 0 ? 0.5f : 0.0f);

        for (int n = 0; n < numSamples; ++n)
        {
            perSample.setDelayWithMemory (run.length * run.scales[(size_t) n]);
            // The reference is the negated per-sample output; the block call below, with its last
            // argument true, must give exactly these values.
            want[(size_t) n] = -perSample.processSampleWithMemory (want[(size_t) n]);
        }

        scaled.processBlockScaled (got.data(), numSamples, run.length, run.scales.data(), true);

        for (int n = 0; n < numSamples; ++n)
            ASSERT_EQ (std::memcmp (&got[(size_t) n], &want[(size_t) n], sizeof (float)), 0) << "pass " << pass << ", sample " << n;
    }
}

// Delays are length x scale: shrinking_fast moves from 56 to 2, whole_delays stays at 16,
// shorter_than_a_group stays between 1.2 and 3.9, beyond_both_ends runs from -20 up to 90 past the
// capacity 61, and not_a_number feeds NaN and infinity.
INSTANTIATE_TEST_SUITE_P (
    Runs,
    AllPassScaledBlock,
    ::testing::Values (ScaledRun{ "growing_slowly", 40.0f, rampFrom (0.5f, 0.6f, 45) },
                       ScaledRun{ "shrinking_fast", 40.0f, rampFrom (1.4f, 0.05f, 45) },
                       ScaledRun{ "whole_delays", 8.0f, std::vector<float> (45, 2.0f) },
                       // Under a group of four back: the reads would overlap the writes.
                       ScaledRun{ "shorter_than_a_group", 3.0f, rampFrom (0.4f, 1.3f, 45) },
                       // Beyond the capacity and below one sample: held at the ends.
                       ScaledRun{ "beyond_both_ends", 100.0f, rampFrom (-0.2f, 0.9f, 45) },
                       ScaledRun{ "not_a_number", 20.0f, { 1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f, std::numeric_limits<float>::infinity(), 0.5f, 1.5f, 1.0f, 1.25f, 0.75f } }),
    [] (const auto& testInfo)
    { return oryn::test::caseName (testInfo.param.name); });
} // namespace
