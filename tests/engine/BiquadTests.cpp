/*
 * Tests the Biquad filter in two ways: by running generated signals through it and comparing the
 * measured gain with expected magnitudes, and by checking its coefficients and state directly.
 * measureGain and measureNyquistGain reset the filter before driving it, so each measurement
 * starts from silence and one filter object can be measured many times. The low-pass and high-pass
 * suites share one list of cases and one naming function. Further tests cover flushing of tiny
 * values, reset, cutoffs outside the band, coefficient reads racing a writer thread, and designs
 * built from a precomputed tangent.
 */
#include "Biquad.h"
#include "CaseNames.h"
#include "SignalTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double magnitudeTolerance = 2.0e-3;
// Half a second at 48 kHz lets the transient die out, then a further half second is measured. At 1
// kHz that is 500 whole periods, so the RMS ratio lands close to the true steady-state gain.
constexpr std::size_t settleSamples = 24000;
constexpr std::size_t measureSamples = 24000;

/** Steady-state gain of a filter for a sine: output RMS over input RMS after settling. */
double measureGain (Biquad& filter, double frequency)
{
    // Without the reset, state left over from an earlier measurement would leak into this one.
    filter.reset();
    const auto input = measure::sine (frequency, sampleRate, settleSamples + measureSamples);
    std::vector<float> output (input.size());

    for (std::size_t n = 0; n < input.size(); ++n)
        output[n] = filter.processSample (input[n]);

    // Both RMS values cover only samples settleSamples to the end, so the start-up transient does
    // not bias the ratio.
    return measure::rms (output, settleSamples, output.size()) / measure::rms (input, settleSamples, input.size());
}

/** Steady-state gain at Nyquist: the response to +1, -1, +1, ... */
double measureNyquistGain (Biquad& filter)
{
    filter.reset();
    float y = 0.0f;

    // After 20000 samples of alternating sign the output is a steady ±g, so the magnitude of the
    // last output is the gain at Nyquist.
    for (int n = 0; n < 20000; ++n)
        y = filter.processSample (n % 2 == 0 ? 1.0f : -1.0f);

    return std::abs ((double) y);
}

struct ButterworthCase
{
    // cutoff is the design frequency and frequency is where the gain is measured, both in Hz.
    double cutoff, frequency;
};

class BiquadLowPass : public ::testing::TestWithParam<ButterworthCase>
{
};

TEST_P (BiquadLowPass, MatchesTheButterworthMagnitude)
{
    const auto& c = GetParam();
    Biquad filter;
    filter.setLowPass (sampleRate, c.cutoff, Biquad::butterworthInverseQ);
    // The expected value comes from measure::butterworthLowPassMagnitude at the same sample rate;
    // the tolerance is absolute.
    EXPECT_NEAR (measureGain (filter, c.frequency), measure::butterworthLowPassMagnitude (c.frequency, c.cutoff, sampleRate), magnitudeTolerance);
}

class BiquadHighPass : public ::testing::TestWithParam<ButterworthCase>
{
};

TEST_P (BiquadHighPass, MatchesTheButterworthMagnitude)
{
    const auto& c = GetParam();
    Biquad filter;
    filter.setHighPass (sampleRate, c.cutoff, Biquad::butterworthInverseQ);
    EXPECT_NEAR (measureGain (filter, c.frequency), measure::butterworthHighPassMagnitude (c.frequency, c.cutoff, sampleRate), magnitudeTolerance);
}

// The cutoff itself is -3 dB; the others check the slope on both sides.
const auto butterworthCases = ::testing::Values (ButterworthCase{ 1000.0, 1000.0 },
                                                 ButterworthCase{ 1000.0, 250.0 },
                                                 ButterworthCase{ 1000.0, 4000.0 },
                                                 ButterworthCase{ 15000.0, 15000.0 },
                                                 ButterworthCase{ 100.0, 100.0 },
                                                 ButterworthCase{ 100.0, 400.0 });

// gtest needs a distinct name for each case; both frequencies go into it, so a failing case can be
// identified.
std::string butterworthName (const ::testing::TestParamInfo<ButterworthCase>& testInfo)
{
    using oryn::test::numberName;
    return "Cutoff" + numberName (testInfo.param.cutoff) + "Hz_At" + numberName (testInfo.param.frequency) + "Hz";
}

INSTANTIATE_TEST_SUITE_P (Frequencies, BiquadLowPass, butterworthCases, butterworthName);
INSTANTIATE_TEST_SUITE_P (Frequencies, BiquadHighPass, butterworthCases, butterworthName);

// M_SQRT1_2 is 1/√2 ≈ 0.7071, the -3 dB point. Both designs are checked at a low, a middle and a
// high cutoff.
TEST (BiquadDesigns, CutoffIsMinusThreeDecibels)
{
    for (const auto cutoff : { 40.0, 1000.0, 10000.0 })
    {
        Biquad lowPass, highPass;
        lowPass.setLowPass (sampleRate, cutoff, Biquad::butterworthInverseQ);
        highPass.setHighPass (sampleRate, cutoff, Biquad::butterworthInverseQ);
        EXPECT_NEAR (measureGain (lowPass, cutoff), M_SQRT1_2, magnitudeTolerance) << cutoff;
        EXPECT_NEAR (measureGain (highPass, cutoff), M_SQRT1_2, magnitudeTolerance) << cutoff;
    }
}

TEST (BiquadDesigns, HighShelfKeepsDcAndScalesNyquistByTheGainFactor)
{
    constexpr double shelfFrequency = 1600.0;
    constexpr double shelfQ = 0.5;
    constexpr float gainFactor = 0.75f;

    Biquad shelf;
    shelf.setHighShelf (sampleRate, shelfFrequency, shelfQ, gainFactor);

    const auto c = shelf.getCoefficients();
    // A biquad's DC gain is H(1) = (b0+b1+b2)/(1+a1+a2) with a0 taken as 1, so this checks the
    // design without running the filter.
    EXPECT_NEAR ((c.b0 + c.b1 + c.b2) / (1.0f + c.a1 + c.a2), 1.0f, 1.0e-5f) << "DC gain";

    float y = 0.0f;
    shelf.reset();

    // Two thousand samples of constant 1 let the shelf settle to its DC output.
    for (int n = 0; n < 2000; ++n)
        y = shelf.processSample (1.0f);

    EXPECT_NEAR (y, 1.0f, 1.0e-4f) << "measured DC gain";
    EXPECT_NEAR (measureNyquistGain (shelf), gainFactor, 1.0e-4);
    // 20 kHz and 50 Hz are only near the band edges, so these checks allow a looser 0.01.
    EXPECT_NEAR (measureGain (shelf, 20000.0), gainFactor, 0.01);
    EXPECT_NEAR (measureGain (shelf, 50.0), 1.0, 0.01);
}

TEST (BiquadFlush, DecayEndsInExactZerosWithoutTinyValues)
{
    Biquad filter;
    filter.setLowPass (sampleRate, 1000.0, Biquad::butterworthInverseQ);

    std::vector<float> output;
    // An impulse: one sample of 1, then a second of zeros.
    output.push_back (filter.processSample (1.0f));

    for (int n = 0; n < 48000; ++n)
        output.push_back (filter.processSample (0.0f));

    for (const auto y : output)
        ASSERT_FALSE (y != 0.0f && std::abs (y) <= Biquad::flushThreshold) << y;

    // Once the decay is over, nothing but exact zeros comes out.
    const auto lastNonZero = std::find_if (output.rbegin(), output.rend(), [] (float y)
                                           { return y != 0.0f; });
    // std::distance from a reverse iterator to rend() is the element's index plus one, so the last
    // nonzero sample must come within the first 2000 samples.
    ASSERT_NE (lastNonZero, output.rend());
    EXPECT_LT (std::distance (lastNonZero, output.rend()), 2000);
}

TEST (BiquadState, ResetClearsTheStateButKeepsTheCoefficients)
{
    Biquad filter;
    filter.setLowPass (sampleRate, 500.0, Biquad::butterworthInverseQ);
    const auto before = filter.getCoefficients();

    for (int n = 0; n < 100; ++n)
        filter.processSample (1.0f);

    filter.reset();
    // Exact zero out for zero in is only possible if reset cleared the internal state.
    EXPECT_EQ (filter.processSample (0.0f), 0.0f);
    EXPECT_EQ (filter.getCoefficients().b0, before.b0);
    // hasBeenUpdated stays true after reset, so reset does not touch the design flag.
    EXPECT_TRUE (filter.hasBeenUpdated());
}

TEST (BiquadState, UnsetFilterIsSilentAndInvalidDesignsPassThrough)
{
    Biquad unset;
    EXPECT_FALSE (unset.hasBeenUpdated());
    // Before any design is set, an input of 1 gives an output of 0.
    EXPECT_EQ (unset.processSample (1.0f), 0.0f);

    Biquad noRate;
    noRate.setLowPass (0.0, 1000.0, Biquad::butterworthInverseQ);
    // A zero sample rate gives no design, and the filter then passes its input through unchanged.
    EXPECT_EQ (noRate.processSample (0.5f), 0.5f);
}

TEST (BiquadState, CutoffsOutsideTheBandStayStable)
{
    // A 20 kHz cutoff at 22.05 kHz lies above Nyquist; 0 Hz and NaN have no design at all.
    for (const auto cutoff : { 20000.0, 0.0, -5.0, std::numeric_limits<double>::quiet_NaN() })
    {
        Biquad lowPass, highPass;
        lowPass.setLowPass (22050.0, cutoff, Biquad::butterworthInverseQ);
        highPass.setHighPass (22050.0, cutoff, Biquad::butterworthInverseQ);

        float peak = 0.0f;

        for (int n = 0; n < 22050; ++n)
        {
            // A pulse every 7 samples over a small negative floor is broadband, so it would expose
            // an unstable design. The peak over both filters must stay finite and below 10.
            const auto x = n % 7 == 0 ? 1.0f : -0.1f;
            peak = std::max ({ peak, std::abs (lowPass.processSample (x)), std::abs (highPass.processSample (x)) });
        }

        EXPECT_TRUE (std::isfinite (peak)) << cutoff;
        EXPECT_LT (peak, 10.0f) << cutoff;
    }
}

TEST (BiquadLocking, CoefficientWritesAreNeverSeenHalfDone)
{
    Biquad filter;
    Biquad::Coefficients first, second;
    // All fields in each set are equal, so a read that mixes the two sets shows up as fields that
    // differ.
    first.b0 = first.b1 = first.b2 = first.a1 = first.a2 = 1.0f;
    second.b0 = second.b1 = second.b2 = second.a1 = second.a2 = 2.0f;
    filter.setCoefficients (first);

    std::atomic<bool> done{ false };
    std::thread writer ([&]
                        {
                            for (int i = 0; i < 200000; ++i)
                                filter.setCoefficients (i % 2 == 0 ? second : first);

                            done = true; });

    int torn = 0;

    // The reader polls until the writer's 200000 alternating writes end, counting every read whose
    // fields are not all equal.
    while (! done)
    {
        const auto c = filter.getCoefficients();

        if (! (c.b0 == c.b1 && c.b1 == c.b2 && c.b2 == c.a1 && c.a1 == c.a2))
            ++torn;
    }

    writer.join();
    EXPECT_EQ (torn, 0);
}
} // namespace

TEST (BiquadDesigns, DesignsFromATangentAreTheDesignsAtItsFrequency)
{
    constexpr double rate = 48000.0;

    for (const auto hz : { 10.0, 440.0, 9000.0, 23000.0 })
    {
        // tan(π·f/fs) is the bilinear-transform prewarp term. 23000 Hz sits just below the 24 kHz
        // Nyquist.
        const auto tangent = std::tan (Biquad::pi * hz / rate);
        const auto lowPass = Biquad::makeLowPass (rate, hz, Biquad::butterworthInverseQ);
        const auto fromTangent = Biquad::makeLowPassFromTangent (tangent, Biquad::butterworthInverseQ);
        const auto highPass = Biquad::makeHighPass (rate, hz, Biquad::butterworthInverseQ);
        const auto highFromTangent = Biquad::makeHighPassFromTangent (tangent, Biquad::butterworthInverseQ);

        for (const auto& [a, b] : { std::pair{ lowPass, fromTangent }, std::pair{ highPass, highFromTangent } })
        {
            // EXPECT_EQ on floats requires both routes to produce bit-identical coefficients, not
            // merely close ones.
            EXPECT_EQ (a.b0, b.b0) << hz;
            EXPECT_EQ (a.b1, b.b1) << hz;
            EXPECT_EQ (a.b2, b.b2) << hz;
            EXPECT_EQ (a.a1, b.a1) << hz;
            EXPECT_EQ (a.a2, b.a2) << hz;
        }
    }
}
