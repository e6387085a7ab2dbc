/*
 * Tests ModulationStage, a stereo stage whose delay taps on each side move with LFOs under rate,
 * depth and width controls, with one tap per side passing through a high shelf. The Stage helper
 * sets the control targets before prepare, so the smoothers start at those settings rather than
 * ramping toward them. Stage::run copies the inputs into a StereoResponse and processes them in
 * place with processBlock. The tests compare impulse and steady-state responses with the delay and
 * shelf constants below. They also check routing by width, the mapping of rate control to LFO
 * frequencies, reset, and that block and per-sample processing agree bit for bit.
 */
#include "ModulationStage.h"
#include "SignalTools.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// 0.33333334 ms is 16 samples at 48 kHz and 32 at 96 kHz.
constexpr double baseDelayMs = 0.33333334;
// Taps sit at (base + scale) ± scale·sin(phase), so full depth sweeps a tap from about 0.333 ms to
// about 19.667 ms.
constexpr double depthScaleMs = 9.666667;
// The shelf's gain at Nyquist, used to predict the response to an alternating signal.
constexpr double shelfGainAtNyquist = 0.75;
// The largest magnitude allowed where one side must receive nothing from the other.
constexpr float leakTolerance = 1.0e-6f;

struct StereoResponse
{
    std::vector<float> left, right;
};

/** A stage prepared with its settings already in place (prepare jumps the smoothers). */
struct Stage
{
    Stage (double sampleRate, float rateControl, float depth, float width)
    {
        stage.setRateControlTarget (rateControl);
        stage.setDepthTarget (depth);
        stage.setWidthTarget (width);
        // prepare comes after the targets so the smoothers jump to them; in the other order the
        // stage would begin by ramping.
        stage.prepare (512, sampleRate);
    }

    StereoResponse run (const std::vector<float>& inLeft, const std::vector<float>& inRight)
    {
        // The inputs are copied because processBlock overwrites the buffers in place.
        StereoResponse out{ inLeft, inRight };
        stage.processBlock (out.left.data(), out.right.data(), (int) out.left.size());
        return out;
    }

    ModulationStage stage;
};

TEST (ModulationStage, NoModulationFullWidthDelaysEachSideByTheBaseDelay)
{
    // At 48 and 96 kHz the base delay is a whole number of samples: 16 and 32.
    for (const auto sampleRate : { 48000.0, 96000.0 })
    {
        // lround turns 16.0000003 into 16; a plain cast could truncate a value just under a whole
        // number.
        const auto delaySamples = (std::size_t) std::lround (baseDelayMs * sampleRate / 1000.0);
        const auto length = (std::size_t) 4000;
        const std::vector<float> silence (length, 0.0f);

        for (const auto side : { 0, 1 })
        {
            Stage s (sampleRate, 0.01f, 0.0f, 1.0f);
            // The impulse goes into one side only, so any output on the other side is leakage.
            const auto out = side == 0 ? s.run (measure::impulse (length), silence) : s.run (silence, measure::impulse (length));
            const auto& same = side == 0 ? out.left : out.right;
            const auto& other = side == 0 ? out.right : out.left;

            for (std::size_t n = 0; n < delaySamples; ++n)
                ASSERT_EQ (same[n], 0.0f) << n;

            // Three plain taps and one through the shelf, each at 1/4: the shelf's own first
            // coefficient is the only part that is not 3/4.
            EXPECT_GT (same[delaySamples], 0.75f) << sampleRate;
            // The sum of an impulse response is its DC gain. At zero depth each of the four taps
            // on the same side carries 1/4, for a total of 1.
            EXPECT_NEAR (measure::sum (same, 0, length), 1.0, 1.0e-4) << "DC gain, " << sampleRate;
            EXPECT_LT (measure::peakMagnitude (other, 0, length), leakTolerance) << "stays on its side";
        }
    }
}

TEST (ModulationStage, OneTapPerSideGoesThroughTheHighShelf)
{
    constexpr double sampleRate = 48000.0;
    const auto length = (std::size_t) 20000;
    std::vector<float> alternating (length);

    for (std::size_t n = 0; n < length; ++n)
        alternating[n] = n % 2 == 0 ? 1.0f : -1.0f;

    Stage s (sampleRate, 0.01f, 0.0f, 1.0f);
    const auto out = s.run (alternating, alternating);

    // At Nyquist: (0.75 + 3) / 4 on both sides.
    const auto expected = (shelfGainAtNyquist + 3.0) / 4.0;
    EXPECT_NEAR (std::abs (out.left.back()), expected, 1.0e-3);
    EXPECT_NEAR (std::abs (out.right.back()), expected, 1.0e-3);
}

TEST (ModulationStage, ZeroWidthSendsBothGroupsEquallyToBothSides)
{
    constexpr double sampleRate = 48000.0;
    const auto length = (std::size_t) 2000;
    const std::vector<float> silence (length, 0.0f);

    Stage wide (sampleRate, 0.01f, 0.0f, 1.0f);
    // The full-width left response is the reference for the zero-width routing below.
    const auto reference = wide.run (measure::impulse (length), silence).left;

    Stage fromLeft (sampleRate, 0.01f, 0.0f, 0.0f);
    Stage fromRight (sampleRate, 0.01f, 0.0f, 0.0f);
    const auto leftIn = fromLeft.run (measure::impulse (length), silence);
    const auto rightIn = fromRight.run (silence, measure::impulse (length));

    for (std::size_t n = 0; n < length; ++n)
    {
        // At zero width each input reaches both outputs at 1/√2 of the full-width response, so the
        // total power is unchanged.
        const auto expected = reference[n] * (float) M_SQRT1_2;
        ASSERT_NEAR (leftIn.left[n], expected, leakTolerance) << n;
        ASSERT_NEAR (leftIn.right[n], expected, leakTolerance) << n;
        ASSERT_NEAR (rightIn.left[n], expected, leakTolerance) << n;
        ASSERT_NEAR (rightIn.right[n], expected, leakTolerance) << n;
    }
}

TEST (ModulationStage, FullDepthPlacesTheTapsWhereTheLfosStart)
{
    // At the slowest rate the LFOs barely move during the response, so each tap sits at
    // base +/- scale x sin (initial phase): left taps later, right taps earlier.
    constexpr double sampleRate = 48000.0;
    constexpr double windowMs = 0.2;
    constexpr double shelfWindowMs = 2.0;
    const std::array<double, 4> phases{ 0.0, 0.11, 0.25, 0.3 };
    // 0.03 s is 1440 samples, longer than the longest tap delay.
    const auto length = (std::size_t) (0.03 * sampleRate);
    const auto centreMs = depthScaleMs + baseDelayMs;
    const auto samplesPerMs = sampleRate / 1000.0;

    // Rate control 0 is the slowest rate (0.01 Hz in the rate-mapping test), and depth 1 gives the
    // full excursion.
    Stage s (sampleRate, 0.0f, 1.0f, 1.0f);
    const auto out = s.run (measure::impulse (length), measure::impulse (length));

    for (std::size_t k = 0; k < phases.size(); ++k)
    {
        // For example, phase 0.25 gives sin = 1, which puts the left tap at about 19.667 ms and
        // the right tap at about 0.333 ms.
        const auto excursion = depthScaleMs * std::sin (measure::twoPi * phases[k]);

        for (const auto side : { 0, 1 })
        {
            const auto& response = side == 0 ? out.left : out.right;
            const auto delayMs = side == 0 ? centreMs + excursion : centreMs - excursion;

            // The shelved tap (0 on the left, 1 on the right) rings on for a while.
            const auto shelved = (side == 0 && k == 0) || (side == 1 && k == 1);
            // Each window spans 0.2 ms on either side of the expected delay. The shelved tap's
            // window extends 2 ms past it to collect its ringing.
            const auto begin = (std::size_t) ((delayMs - windowMs) * samplesPerMs);
            const auto end = (std::size_t) ((delayMs + (shelved ? shelfWindowMs : windowMs)) * samplesPerMs);

            // Full depth doubles the output gain: each tap carries 1/2.
            EXPECT_NEAR (measure::sum (response, begin, end), 0.5, 0.01) << "side " << side << ", tap " << k << " at " << delayMs << " ms";
        }
    }

    // Nothing arrives before the shortest delay or after the longest one.
    const auto shortest = (std::size_t) ((baseDelayMs - windowMs) * samplesPerMs);
    // The longest delay is base + 2·scale. The left side must be near silent from 200 samples past
    // that window onward.
    const auto longest = (std::size_t) ((2.0 * depthScaleMs + baseDelayMs + windowMs) * samplesPerMs);
    // Before the shortest delay, the right side must be exactly zero.
    EXPECT_EQ (measure::peakMagnitude (out.right, 0, shortest), 0.0);
    EXPECT_LT (measure::peakMagnitude (out.left, longest + 200, length), 1.0e-3);
}

TEST (ModulationStage, OutputGainRisesWithDepthUpToOneHalf)
{
    // A constant input reads 1 from every tap wherever it sits.
    constexpr double sampleRate = 44100.0;
    const auto length = (std::size_t) 4000;
    const std::vector<float> ones (length, 1.0f);

    struct Case
    {
        float depth;
        float perSideGain;
    };

    // Constant input makes the output the sum of the tap gains: 1 at depth 0, 1.5 at 0.25, and 2
    // from 0.5 upward, which fits 1 + 2·depth capped at 2.
    for (const auto& c : { Case{ 0.0f, 1.0f }, Case{ 0.25f, 1.5f }, Case{ 0.5f, 2.0f }, Case{ 1.0f, 2.0f } })
    {
        Stage s (sampleRate, 0.5f, c.depth, 1.0f);
        const auto out = s.run (ones, ones);
        EXPECT_NEAR (out.left.back(), c.perSideGain, 1.0e-3f) << c.depth;
        EXPECT_NEAR (out.right.back(), c.perSideGain, 1.0e-3f) << c.depth;
    }
}

TEST (ModulationStage, RateControlMapsOntoTheSkewedRangeAndTheLfoMultipliers)
{
    // Control 0.5 lands on the 0.5 Hz centre; the four LFOs run at 1, 1.25, 1.5 and 1.0625x.
    const std::array<double, 4> multipliers{ 1.0, 1.25, 1.5, 1.0625 };

    struct Case
    {
        float control;
        double rateHz;
    };

    // The expected rate is 0.01 + 2.49·control^(1/0.42638612) Hz. For control 0.5, 0.5 raised to
    // that power is about 0.1968, times 2.49 is about 0.49, plus 0.01 gives 0.5.
    for (const auto& c : { Case{ 0.5f, 0.5 }, Case{ 0.0f, 0.01 }, Case{ 1.0f, 2.5 }, Case{ 0.31f, 0.01 + 2.49 * std::pow (0.31, 1.0 / 0.42638612) } })
    {
        Stage s (48000.0, c.control, 0.5f, 1.0f);
        float left = 0.0f, right = 0.0f;
        // The LFO frequencies are read after one processed sample.
        s.stage.processSample (left, right);

        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (s.stage.getLfo (k).getFrequency(), c.rateHz * multipliers[(std::size_t) k], 1.0e-5) << c.control << ", LFO " << k;
    }
}

TEST (ModulationStage, ResetSilencesButKeepsTheLfosRunning)
{
    Stage s (48000.0, 1.0f, 1.0f, 0.5f);

    for (int n = 0; n < 5000; ++n)
    {
        // Nonzero input for 5000 samples fills the delay memory and filter state before the reset.
        float left = std::sin ((float) n), right = 1.0f;
        s.stage.processSample (left, right);
    }

    const auto phaseBefore = s.stage.getLfo (0).getPhase();
    s.stage.reset();
    // Reset must leave the LFO phase exactly where it was.
    EXPECT_EQ (s.stage.getLfo (0).getPhase(), phaseBefore);

    for (int n = 0; n < 2000; ++n)
    {
        float left = 0.0f, right = 0.0f;
        s.stage.processSample (left, right);
        // After the reset, zero input must give exact zeros, so no delayed or filtered signal
        // survives.
        ASSERT_EQ (left, 0.0f);
        ASSERT_EQ (right, 0.0f);
    }
}
TEST (ModulationStage, BlocksGiveBitForBitWhatSingleSamplesGive)
{
    // The block path keeps the LFOs, the ramps and the tap filters in registers and reads the
    // taps four at a time; the single-sample path is the plain form. Both must agree to the bit
    // (sign of zero included) through ramps of every control, chunk edges and the memory's wrap.
    struct Case
    {
        const char* name;
        double sampleRate;
        int blockSize;
        int blocksPerChange; // 0: the settings never move
    };

    // Block sizes smaller than chunkLength, equal to it, one more than it, and larger than it,
    // with settings that move every block, now and then, or never.
    const Case cases[] = {
        { "steady, 256-sample blocks", 48000.0, 256, 0 },
        { "changes every block, 37-sample blocks", 48000.0, 37, 1 },
        { "changes every 3 blocks, one chunk per block", 44100.0, ModulationStage::chunkLength, 3 },
        { "changes every block, a chunk and one sample", 96000.0, ModulationStage::chunkLength + 1, 1 },
        { "changes every 5 blocks, 1000-sample blocks", 48000.0, 1000, 5 },
        { "changes every 200 blocks, single-sample blocks", 48000.0, 1, 200 },
    };

    // The length runs past twice ModulationStage::delayLength, so both paths cross the delay
    // memory's wrap more than once.
    constexpr int length = 2 * ModulationStage::delayLength + 1234;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ModulationStage block, single;

        for (auto* stage : { &block, &single })
        {
            stage->setRateControlTarget (0.3f);
            stage->setDepthTarget (0.6f);
            stage->setWidthTarget (0.8f);
            stage->prepare (c.blockSize, c.sampleRate);
        }

        // Fixed seeds make the run repeatable. Separate generators keep the signal independent of
        // how many settings are drawn.
        juce::Random settings (1234), signal (99);
        std::vector<float> left (length), right (length);

        for (int n = 0; n < length; ++n)
        {
            left[(size_t) n] = signal.nextFloat() * 2.0f - 1.0f;
            right[(size_t) n] = n % 3000 < 1500 ? signal.nextFloat() - 0.5f : 0.0f; // with silent stretches
        }

        auto expectedLeft = left, expectedRight = right;
        int blockIndex = 0;

        for (int start = 0; start < length; start += c.blockSize, ++blockIndex)
        {
            // Both stages get the same new targets at the same block boundary, so any difference
            // comes from the processing path alone.
            if (c.blocksPerChange > 0 && blockIndex % c.blocksPerChange == 0)
            {
                const auto rate = settings.nextFloat(), depth = settings.nextFloat(), width = settings.nextFloat();

                for (auto* stage : { &block, &single })
                {
                    stage->setRateControlTarget (rate);
                    stage->setDepthTarget (depth);
                    stage->setWidthTarget (width);
                }
            }

            // The last block may be shorter than blockSize.
            const auto numSamples = std::min (c.blockSize, length - start);
            block.processBlock (left.data() + start, right.data() + start, numSamples);

            for (int n = start; n < start + numSamples; ++n)
                single.processSample (expectedLeft[(size_t) n], expectedRight[(size_t) n]);
        }

        // memcmp compares raw bytes, so -0.0f against +0.0f or any one-ulp difference fails here,
        // where a float == would let the signed zeros pass.
        ASSERT_EQ (std::memcmp (left.data(), expectedLeft.data(), sizeof (float) * (size_t) length), 0) << "left";
        ASSERT_EQ (std::memcmp (right.data(), expectedRight.data(), sizeof (float) * (size_t) length), 0) << "right";

        // The LFO phases must also match after the run, so neither path may let its oscillators
        // drift.
        for (int k = 0; k < ModulationStage::tapsPerSide; ++k)
            EXPECT_EQ (block.getLfo (k).getPhase(), single.getLfo (k).getPhase()) << "LFO " << k;
    }
}
} // namespace
