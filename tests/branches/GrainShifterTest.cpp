/*
 * Tests GrainShifter, a stereo granular pitch shifter that writes its input into a memory and
 * reads it back through triangular-windowed grains. Short tests check grain length, hop and memory
 * size, handling of bad ratios, silence before prepare, the window's ramp, unison, the stereo
 * spread, output pitch, reverse playback and reset. Further tests check that skipDraws advances a
 * juce::Random exactly as drawing would, and that the pass-through mode at unison matches grains
 * played out and hands back cleanly when the ratio changes. Finally, PlainGrainShifter restates
 * the whole algorithm as a plain per-sample reference, and long runs require the shifter's output
 * to match it bit for bit.
 */
#include "GrainShifter.h"
#include "CaseNames.h"
#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr juce::int64 fixedSeed = 1234;

// Semitones become a ratio of 2^(s/12): +12 gives 2 and -12 gives 0.5; reverse negates it, so 0
// semitones reversed gives -1.
float semitonesToRatio (float semitones, bool reverse)
{
    const auto r = std::exp2 (semitones / 12.0f);
    return reverse ? -r : r;
}

struct ShifterRun
{
    std::vector<float> left, right;
};

/** Runs a mono signal (both inputs equal) through a freshly prepared shifter. */
template <typename Signal>
ShifterRun runShifter (float ratio, int numSamples, float spread, Signal signal)
{
    // Each run prepares a new shifter and seeds its own generator, so runs with the same arguments
    // repeat exactly.
    GrainShifter shifter;
    shifter.prepare (sampleRate);
    shifter.setRatio (ratio);
    juce::Random random (fixedSeed);
    ShifterRun run{ std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };

    for (int n = 0; n < numSamples; ++n)
    {
        // Both channels get the same input, so either output can be checked against the mono
        // signal.
        auto l = signal (n);
        auto r = l;
        shifter.processSample (l, r, spread, random);
        run.left[(size_t) n] = l;
        run.right[(size_t) n] = r;
    }

    return run;
}
} // namespace

//==============================================================================
namespace
{
// expectedHop is the hop in samples at 44.1 kHz for the interval, with reverse taken as a negative
// ratio.
struct HopCase
{
    float semitones;
    bool reverse;
    int expectedHop;
};

void PrintTo (const HopCase& c, std::ostream* os)
{
    *os << c.semitones << " semitones" << (c.reverse ? " reversed" : "");
}

} // namespace

class GrainShifterHop : public ::testing::TestWithParam<HopCase>
{
};

TEST_P (GrainShifterHop, HopAt44k1FollowsTheRatio)
{
    const auto& c = GetParam();
    GrainShifter shifter;
    shifter.prepare (sampleRate);
    shifter.setRatio (semitonesToRatio (c.semitones, c.reverse));

    // The grain is 1.5 s whatever the ratio, 66150 samples at 44.1 kHz.
    EXPECT_EQ (shifter.getGrainLength(), 66150);
    EXPECT_EQ (shifter.getHop(), c.expectedHop);
}

// Up to unison (forwards or reversed) a grain is a quarter of 1.5 s; above, 1.5 s / |ratio|.
INSTANTIATE_TEST_SUITE_P (Intervals,
                          GrainShifterHop,
                          ::testing::Values (HopCase{ 12.0f, false, 33075 },
                                             HopCase{ -12.0f, false, 16537 },
                                             HopCase{ 0.0f, false, 16537 },
                                             HopCase{ 0.0f, true, 16537 },
                                             HopCase{ 12.0f, true, 33075 },
                                             HopCase{ 24.0f, false, 16538 }),
                          [] (const auto& testInfo)
                          { return oryn::test::numberName (testInfo.param.semitones) + "Semitones" + (testInfo.param.reverse ? "Reversed" : ""); });

// A ratio set before prepare must survive it: at 48 kHz the grain is 72000 samples and ratio 2
// gives a hop of 36000, while the memory holds 5 s, 240000 samples.
TEST (GrainShifter, MemoryHoldsFiveSecondsAndPrepareKeepsTheHopOfTheRatio)
{
    GrainShifter shifter;
    shifter.setRatio (2.0f);
    shifter.prepare (48000.0);
    EXPECT_EQ (shifter.getMemoryLength(), 240000);
    EXPECT_EQ (shifter.getHop(), 36000);
}

TEST (GrainShifter, BadRatiosAreIgnoredOrClamped)
{
    GrainShifter shifter;
    shifter.prepare (sampleRate);
    // NaN and infinity are dropped, leaving the default 1; a finite ratio that is too large is
    // clamped to maxRatio and still yields a positive hop.
    shifter.setRatio (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (shifter.getRatio(), 1.0f);
    shifter.setRatio (std::numeric_limits<float>::infinity());
    EXPECT_EQ (shifter.getRatio(), 1.0f);
    shifter.setRatio (1.0e9f);
    EXPECT_EQ (shifter.getRatio(), GrainShifter::maxRatio);
    EXPECT_GT (shifter.getHop(), 0);
}

TEST (GrainShifter, UnpreparedShifterOutputsSilence)
{
    // Without prepare, processSample must output zeros rather than pass the input or read memory.
    GrainShifter shifter;
    juce::Random random (fixedSeed);
    auto l = 1.0f, r = -1.0f;
    shifter.processSample (l, r, 1.0f, random);
    EXPECT_EQ (l, 0.0f);
    EXPECT_EQ (r, 0.0f);
}

//==============================================================================
TEST (GrainShifter, TriangularWindowRampsUpOverHalfAHopThenVoicesSumToOne)
{
    // A constant input shows the window: voice A alone rises as 2n/h until voice B starts.
    const auto hop = 16537;
    // The second voice starts 8269 samples after the first, which is (hop + 1) / 2 for the odd hop
    // of 16537.
    const auto firstB = (hop + 1) / 2;
    // A spread of 1 gives the left output only channel 0's two voices, and at unison both read the
    // newest sample, so a constant 1 shows the window directly.
    const auto run = runShifter (1.0f, 2 * hop, 1.0f, [] (int)
                                 { return 1.0f; });
    constexpr float tolerance = 1.0e-4f;

    for (int n : { 0, 1, 100, 4000, firstB - 1 })
        EXPECT_NEAR (run.left[(size_t) n], 2.0f * (float) n / (float) hop, tolerance) << n;

    // Once both voices run, their triangles overlap by half and sum to 1, within 2 / hop because
    // the odd hop leaves the two peaks a sample out of step.
    for (int n = firstB; n < 2 * hop; ++n)
        ASSERT_NEAR (run.left[(size_t) n], 1.0f, 2.0f / (float) hop) << n;
}

TEST (GrainShifter, UnisonReproducesTheInputWithoutDelayOnceBothVoicesRun)
{
    juce::Random noise (99);
    std::vector<float> input (70000);

    for (auto& x : input)
        x = noise.nextFloat() * 2.0f - 1.0f;

    const auto run = runShifter (1.0f, (int) input.size(), 1.0f, [&] (int n)
                                 { return input[(size_t) n]; });
    const auto firstB = (16537 + 1) / 2;
    constexpr float tolerance = 2.0e-4f;

    // At unison every grain starts on the newest sample and reads at speed 1, so the output tracks
    // the input with no delay; the tolerance covers the window sum's rounding.
    for (size_t n = (size_t) firstB; n < input.size(); ++n)
    {
        ASSERT_NEAR (run.left[n], input[n], tolerance) << n;
        ASSERT_NEAR (run.right[n], input[n], tolerance) << n;
    }
}

TEST (GrainShifter, SpreadPlacesChannelGrainsLeftRightOrCentre)
{
    struct Case
    {
        // leftFromLeft is the near gain, 0.5 + spread / 2, and leftFromRight the far gain, 0.5 -
        // spread / 2; a spread of 0.5 gives 0.75 and 0.25.
        float spread, leftFromLeft, leftFromRight;
    };

    for (auto c : { Case{ 1.0f, 1.0f, 0.0f }, Case{ 0.0f, 0.5f, 0.5f }, Case{ 0.5f, 0.75f, 0.25f } })
    {
        GrainShifter shifter;
        shifter.prepare (sampleRate);
        juce::Random random (fixedSeed);
        auto lastLeft = 0.0f, lastRight = 0.0f;

        // Constant inputs of 1 left and 10 right, once both voices run.
        for (int n = 0; n < 20000; ++n)
        {
            lastLeft = 1.0f;
            lastRight = 10.0f;
            shifter.processSample (lastLeft, lastRight, c.spread, random);
        }

        constexpr float tolerance = 1.0e-3f;
        // With inputs 1 and 10 and spread 0.5, the left output is expected to be 0.75 + 2.5 = 3.25
        // and the right 0.25 + 7.5 = 7.75.
        EXPECT_NEAR (lastLeft, c.leftFromLeft * 1.0f + c.leftFromRight * 10.0f, tolerance) << c.spread;
        EXPECT_NEAR (lastRight, c.leftFromRight * 1.0f + c.leftFromLeft * 10.0f, tolerance) << c.spread;
    }
}

//==============================================================================
namespace
{
struct PitchCase
{
    float semitones;
    double expectedHz;
};

void PrintTo (const PitchCase& c, std::ostream* os)
{
    *os << c.semitones << " semitones";
}

} // namespace

class GrainShifterPitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (GrainShifterPitch, SineComesOutAtTheShiftedFrequency)
{
    const auto& c = GetParam();
    constexpr double inputHz = 440.0;
    const auto ratio = semitonesToRatio (c.semitones, false);
    constexpr int analysed = 65536;
    // 33075 is the hop at ratio 2, the longest among these cases, so analysis starts after the
    // fade-in of the first grains.
    const auto skip = 33075; // past the first grain at every tested ratio
    const auto run = runShifter (ratio, skip + analysed, 1.0f, [] (int n)
                                 { return (float) std::sin (twoPi * inputHz * n / sampleRate); });

    // The peak search runs from 50 to 5000 Hz over 65536 samples, about 1.5 s of output.
    const auto measured = signalAnalysis::peakFrequency (run.left.data() + skip, analysed, sampleRate, 50.0, 5000.0);
    constexpr double toleranceHz = 2.0;
    EXPECT_NEAR (measured, c.expectedHz, toleranceHz);
}

INSTANTIATE_TEST_SUITE_P (Intervals,
                          GrainShifterPitch,
                          ::testing::Values (PitchCase{ 12.0f, 880.0 },
                                             PitchCase{ -12.0f, 220.0 },
                                             PitchCase{ 7.0f, 440.0 * 1.4983070768766815 },
                                             PitchCase{ 0.0f, 440.0 }),
                          [] (const auto& testInfo)
                          { return oryn::test::numberName (testInfo.param.semitones) + "Semitones"; });

//==============================================================================
TEST (GrainShifter, ReversePlaysARisingChirpFallingWithinAGrain)
{
    // Chirp rising at 1000 Hz/s from 300 Hz. Voice A of channel 0 starts without jitter at
    // the newest sample every hop, so in the middle of its grain, where its window dominates,
    // the output follows the chirp backwards in time.
    constexpr double startHz = 300.0, slope = 1000.0;
    const auto chirpHz = [&] (double t)
    { return startHz + slope * t; };
    // Ratio -1 has speed 1, so the hop is a quarter grain, 16537 samples.
    const auto hop = 16537;
    // A voice A starts at samples 0, hop, 2 hop and so on, so 4 hop = 66148 is a grain start.
    const auto grainStart = 4 * hop;
    const auto run = runShifter (-1.0f, grainStart + hop, 1.0f, [&] (int n)
                                 {
                                     const auto t = n / sampleRate;
                                     return (float) std::sin (twoPi * (startHz * t + 0.5 * slope * t * t)); });

    constexpr int window = 2048;
    constexpr double toleranceHz = 30.0;
    auto previous = 1.0e9;

    for (double share : { 0.3, 0.5, 0.7 })
    {
        // At share 0.5 the centre is 8268 samples into the grain, so the expected frequency is
        // that of input sample 57880, about 1.3125 s in, which gives 300 + 1312.5 = 1612.5 Hz.
        const auto centre = (int) (share * hop);
        const auto first = grainStart + centre - window / 2;
        const auto measured = signalAnalysis::peakFrequency (run.left.data() + first, window, sampleRate, 100.0, 5000.0);
        // The grain reads input sample (grainStart - n) at output sample grainStart + n.
        const auto expected = chirpHz ((grainStart - centre) / sampleRate);
        EXPECT_NEAR (measured, expected, toleranceHz) << share;
        // Later points in the grain read earlier input, so each measured frequency must fall below
        // the one before.
        EXPECT_LT (measured, previous) << share;
        previous = measured;
    }
}

TEST (GrainShifter, ResetSilencesMemoryAndRestartsGrains)
{
    GrainShifter shifter;
    shifter.prepare (sampleRate);
    juce::Random random (fixedSeed);

    // 30000 samples of non-zero input fill part of the memory, so a reset that left it untouched
    // would show in the output.
    for (int n = 0; n < 30000; ++n)
    {
        auto l = 0.7f, r = -0.3f;
        shifter.processSample (l, r, 1.0f, random);
    }

    shifter.reset();

    // After a reset a constant input ramps up again exactly as after prepare.
    auto l = 1.0f, r = 1.0f;
    // The first sample after a reset starts set A with a window of 0, so the output is exactly
    // zero.
    shifter.processSample (l, r, 1.0f, random);
    EXPECT_EQ (l, 0.0f);

    for (int n = 1; n < 1000; ++n)
    {
        l = 1.0f;
        r = 1.0f;
        shifter.processSample (l, r, 1.0f, random);
    }

    // Sample 999 after the reset must give 2 * 999 / 16537, the same ramp as after prepare.
    EXPECT_NEAR (l, 2.0f * 999.0f / 16537.0f, 1.0e-5f);
}

//==============================================================================
namespace
{
struct SkipCase
{
    juce::uint64 draws;
};

void PrintTo (const SkipCase& c, std::ostream* os)
{
    *os << c.draws << " draws";
}
} // namespace

class GrainShifterSkip : public ::testing::TestWithParam<SkipCase>
{
};

TEST_P (GrainShifterSkip, SkippingDrawsLeavesTheGeneratorWhereDrawingWould)
{
    for (const juce::int64 seed : { (juce::int64) 0, fixedSeed, (juce::int64) -987654321012345 })
    {
        // skipDraws must equal that many calls to nextInt, checked through the next bounded draw
        // for seeds that include zero and a negative value.
        juce::Random drawn (seed), skipped (seed);

        for (juce::uint64 n = 0; n < GetParam().draws; ++n)
            drawn.nextInt();

        GrainShifter::skipDraws (skipped, GetParam().draws);
        EXPECT_EQ (skipped.nextInt (1000000), drawn.nextInt (1000000)) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P (Counts,
                          GrainShifterSkip,
                          ::testing::Values (SkipCase{ 0 }, SkipCase{ 1 }, SkipCase{ 2 }, SkipCase{ 7 }, SkipCase{ 4134 }, SkipCase{ 1000003 }),
                          [] (const auto& caseInfo)
                          { return std::to_string (caseInfo.param.draws) + "Draws"; });

namespace
{
/** Two shifters fed the same noise at 48 kHz (an even hop, so unison windows sum to one
    within rounding): one left alone, one knocked out of pass-through after every sample. */
struct PassThroughPair
{
    // At 48 kHz the grain is 72000 samples and the hop 18000, an even number, so the two unison
    // triangles peak together and sum to one.
    static constexpr double rate = 48000.0;
    GrainShifter free, knocked;
    // The two shifters' jitter generators share a seed, and a separate generator supplies the
    // noise input.
    juce::Random freeRandom{ fixedSeed }, knockedRandom{ fixedSeed }, noise{ 5 };

    PassThroughPair()
    {
        free.prepare (rate);
        knocked.prepare (rate);
    }

    /** Returns the largest difference between the two outputs, and in inputOnly whether the
        free shifter's output was its input exactly throughout. */
    float run (int numSamples, float spread, bool& inputOnly)
    {
        auto largest = 0.0f;
        inputOnly = true;

        for (int n = 0; n < numSamples; ++n)
        {
            // Inputs are uniform between -0.5 and 0.5, and each channel draws its own value.
            const auto inL = noise.nextFloat() - 0.5f;
            const auto inR = noise.nextFloat() - 0.5f;
            auto l1 = inL, r1 = inR, l2 = inL, r2 = inR;
            free.processSample (l1, r1, spread, freeRandom);
            knocked.processSample (l2, r2, spread, knockedRandom);
            // inputOnly stays true only if every output of the free shifter equals its own input
            // exactly.
            inputOnly = inputOnly && l1 == inL && r1 == inR;
            largest = std::max ({ largest, std::abs (l1 - l2), std::abs (r1 - r2) });

            // Leaving and re-entering unison forces the grains to be played out.
            const auto ratio = knocked.getRatio();
            // Setting a different ratio clears pass-through, and setting the same ratio again is
            // ignored, so knocked keeps playing real grains at the unchanged ratio.
            knocked.setRatio (2.0f);
            knocked.setRatio (ratio);
        }

        return largest;
    }
};
} // namespace

TEST (GrainShifter, UnisonPassesTheInputThroughExactlyOnceBothSetsRun)
{
    PassThroughPair pair;
    const auto hop = pair.free.getHop();
    bool inputOnly = false;

    // The run ends one sample past the second set's start at hop / 2, so every voice has started.
    pair.run (hop / 2 + 1, 1.0f, inputOnly);
    EXPECT_FALSE (inputOnly) << "set A fades in alone first";
    EXPECT_TRUE (pair.free.isPassingThrough());

    // From here on the input comes out unchanged, and the played grains agree within rounding.
    const auto difference = pair.run (3 * hop, 1.0f, inputOnly);
    EXPECT_TRUE (inputOnly);
    EXPECT_LT (difference, 1.0e-6f);
    EXPECT_TRUE (pair.free.isPassingThrough());
}

TEST (GrainShifter, PassThroughResumesTheGrainsWhereTheyWouldBe)
{
    // Reverse or a pitch after a long unison: grains that were running finish at speed 1 from
    // where they would have been, new grains start from the memory written all along.
    for (const auto ratio : { -1.0f, 2.0f, 0.5f })
    {
        PassThroughPair pair;
        bool inputOnly = false;
        // A long unison with spread 0.3 is run first, so the partial mix in pass-through is
        // compared with the played grains.
        EXPECT_LT (pair.run (5 * pair.free.getHop() + 123, 0.3f, inputOnly), 1.0e-6f);
        ASSERT_TRUE (pair.free.isPassingThrough());

        // Changing the ratio must end pass-through at once; the next run then checks that both
        // shifters agree from the first sample after the change.
        pair.free.setRatio (ratio);
        pair.knocked.setRatio (ratio);
        EXPECT_FALSE (pair.free.isPassingThrough());
        EXPECT_LT (pair.run (3 * pair.free.getHop(), 0.3f, inputOnly), 1.0e-6f) << ratio;
    }
}

//==============================================================================
namespace
{
/** The shifter as plainly written: one voice after the other, every check at every sample.
    The shifter's short path and vector lanes must give exactly its output. */
class PlainGrainShifter
{
public:
    explicit PlainGrainShifter (double rate)
    {
        // 5 s of memory at 44.1 kHz is 220500 samples per channel.
        memoryLength = (int) (GrainShifter::memorySeconds * rate);
        memory[0].assign ((size_t) memoryLength, 0.0f);
        memory[1].assign ((size_t) memoryLength, 0.0f);
        grainLength = (int) ((double) GrainShifter::grainSeconds * rate);
        updateHop();
    }

    // The memory is cleared and all voices are stopped; triggerCounter 1 makes the next sample
    // start set A, as after construction.
    void reset()
    {
        writePosition = 0;

        for (auto& channel : memory)
            std::fill (channel.begin(), channel.end(), 0.0f);

        for (auto& voice : voices)
            voice.length = voice.counter = 0;

        passingThrough = false;
        triggerCounter = 1;
    }

    // Forgets the draws owed since the last grain start, for use together with reseeding the
    // generator.
    void discardPendingDraws() { pendingDraws = 0; }

    void setRatio (float newRatio)
    {
        // An unchanged ratio returns early, so pass-through and the voices stay as they are.
        if (newRatio == ratio)
            return;

        if (passingThrough)
        {
            for (auto& voice : voices)
            {
                if (voice.length <= 0)
                    continue;

                // A pass-through voice has not moved, so its counter is set to the samples played
                // since its start, capped at its length: started at clock 100 and now at clock
                // 150, it has played 51.
                voice.counter = (int) std::min ((juce::int64) voice.length, clock - voice.startClock + 1);
                auto position = voice.startPosition + voice.counter;
                // The read position resumes that many samples after the start, wrapped into the
                // memory, which is where speed 1 would have left it.
                voice.readPosition = (double) (position >= memoryLength ? position - memoryLength : position);
            }
        }

        passingThrough = false;
        ratio = juce::jlimit (-GrainShifter::maxRatio, GrainShifter::maxRatio, newRatio);
        updateHop();
    }

    void processSample (float& left, float& right, float spread, juce::Random& random)
    {
        // The input is stored before any voice starts, so a grain that starts now reads the sample
        // just written at writePosition - 1.
        memory[0][(size_t) writePosition] = left;
        memory[1][(size_t) writePosition] = right;
        writePosition = writePosition + 1 >= memoryLength ? 0 : writePosition + 1;
        ++clock;

        // One draw is owed for every sample; they are caught up only when a grain starts.
        if (hop / 4 > 0)
            ++pendingDraws;

        // triggerCounter counts down from hop and reloads on reaching 1, so set A starts at
        // samples 0, hop, 2 hop, and so on, and set B when the count reaches hop / 2 + 1, half a
        // hop later.
        const auto k = triggerCounter;
        triggerCounter = k < 2 ? hop : k - 1;
        const auto startA = k == 1;
        const auto startB = k == hop / 2 + 1;

        if (startA || startB)
        {
            auto jitter = 0;

            if (hop / 4 > 0)
            {
                // Skipping all but one owed draw and then drawing once leaves the generator where
                // one draw per sample would, so the jitter does not depend on how the samples were
                // grouped.
                GrainShifter::skipDraws (random, pendingDraws - 1);
                pendingDraws = 0;
                // The jitter is between 0 and hop / 4 - 1; if the hop is under 4, none is drawn.
                jitter = random.nextInt (hop / 4);
            }

            if (startA)
            {
                // Within each set one channel starts without jitter and the other with it: set A
                // jitters channel 1 and set B channel 0.
                startVoice (voices[0], 0, 0);
                startVoice (voices[2], 1, jitter);
            }

            if (startB)
            {
                startVoice (voices[1], 0, jitter);
                startVoice (voices[3], 1, 0);
            }

            // Pass-through is decided only at grain starts and needs ratio 1, a hop of at least 4,
            // and all four voices at full hop length and speed 1.
            passingThrough = ratio == 1.0f && hop >= 4;

            for (const auto& voice : voices)
                passingThrough = passingThrough && voice.length == hop && voice.speed == 1.0;
        }

        // Spread 1 keeps each channel on its own side, 0 mixes both equally; spreads beyond 1 make
        // the far gain negative.
        const auto nearGain = 0.5f + spread * 0.5f;
        const auto farGain = 0.5f - spread * 0.5f;

        if (passingThrough)
        {
            const auto l = left, r = right;
            left = nearGain * l + farGain * r;
            right = farGain * l + nearGain * r;
            return;
        }

        left = right = 0.0f;

        for (int slot = 0; slot < 4; ++slot)
        {
            const auto v = playVoice (voices[(size_t) slot]);
            // Slots 0 and 1 hold channel 0's voices and slots 2 and 3 channel 1's, so each
            // channel's grains go with the near gain to their own side.
            left += (slot < 2 ? nearGain : farGain) * v;
            right += (slot < 2 ? farGain : nearGain) * v;
        }
    }

private:
    struct Voice
    {
        int length = 0, counter = 0, channel = 0, startPosition = 0;
        double readPosition = 0.0, speed = 1.0, windowScale = 0.0;
        juce::int64 startClock = 0;
    };

    void updateHop()
    {
        const auto speed = std::abs (ratio);
        // At speeds up to 1 the hop is a quarter grain; above that it is the grain divided by the
        // speed, rounded up, so 66150 at ratio 2 gives 33075.
        hop = speed <= 1.0f ? grainLength / 4 : (int) std::ceil ((float) grainLength / speed);
    }

    void startVoice (Voice& voice, int channel, int jitter)
    {
        // By default a grain starts at the newest sample, which suits forward speeds up to 1
        // because reading no faster than writing never overtakes the writer.
        auto start = writePosition - 1;

        if (ratio < 0.0f)
            start = writePosition - 1 - jitter;
        else if (ratio > 1.0f)
            start = writePosition + hop - (int) std::ceil (std::abs (ratio) * (float) hop) - jitter;

        while (start < 0)
            start += memoryLength;

        // The fields are set in declaration order; a windowScale of 2 / hop makes the window reach
        // 1 at the middle of a grain of hop samples.
        voice = { hop, 0, channel, start, (double) start, (double) ratio, hop > 0 ? 2.0 / (double) hop : 0.0, clock };
    }

    float playVoice (Voice& voice)
    {
        // A finished voice gives silence but keeps its fields, which the pass-through check and
        // setRatio still read.
        if (voice.counter >= voice.length)
            return 0.0f;

        const auto* samples = memory[(size_t) voice.channel].data();
        auto i = (int) voice.readPosition;

        if (i >= memoryLength)
            i -= memoryLength;

        const auto j = i + 1 == memoryLength ? 0 : i + 1;
        // Linear interpolation between sample i and the next, where j wraps to the start of the
        // memory after the last sample.
        const auto sample = samples[i] + (samples[j] - samples[i]) * (float) (voice.readPosition - (double) i);
        voice.readPosition += voice.speed;

        if (voice.readPosition >= (double) memoryLength || voice.readPosition < 0.0)
        {
            // Reads leave the memory above its end when going forward fast and below zero in
            // reverse; fmod and the later addition bring the position back into range.
            voice.readPosition = std::fmod (voice.readPosition, (double) memoryLength);

            if (voice.readPosition < 0.0)
                voice.readPosition += (double) memoryLength;
        }

        // t rises from 0 to 1 over the first half of the grain and 2 - t falls back, giving a
        // triangular window.
        const auto t = (float) ((double) voice.counter * voice.windowScale);
        ++voice.counter;
        return (t <= 1.0f ? t : 2.0f - t) * sample;
    }

    int memoryLength = 0, grainLength = 0, hop = 0, writePosition = 0, triggerCounter = 1;
    float ratio = 1.0f;
    std::array<std::vector<float>, 2> memory;
    std::array<Voice, 4> voices{};
    // Draws owed since the last grain start, and a sample clock that records where each voice
    // began.
    juce::uint64 pendingDraws = 0;
    juce::int64 clock = 0;
    bool passingThrough = false;
};

struct PlainCase
{
    const char* name;
    float spread;
    // From each sample index on, the ratio (0 with reset set: reset both instead).
    std::vector<std::pair<int, float>> ratios;
    bool resetAtSecondChange = false;
    // The spread runs from 0 up to the set value and back to 0 every 997 samples.
    bool spreadMoves = false; // from 0 to spread and back to 0 every 997 samples
    int reseedEvery = 0; // samples between reseeds of the jitter generators
};

void PrintTo (const PlainCase& c, std::ostream* os) { *os << c.name; }

// 600000 samples at 44.1 kHz is about 13.6 s, more than two and a half times around the 5 s
// memory.
constexpr int plainRunSamples = 600000; // longer than the memory, so that reads wrap around it

// Compares by bit pattern, so +0 and -0 count as different, which matters for the silent
// stretches.
juce::uint32 bitsOf (float x)
{
    juce::uint32 bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}
} // namespace

class GrainShifterPlain : public ::testing::TestWithParam<PlainCase>
{
};

TEST_P (GrainShifterPlain, OutputIsThePlainShiftersBitForBit)
{
    const auto& c = GetParam();
    GrainShifter shifter;
    shifter.prepare (sampleRate);
    PlainGrainShifter plain (sampleRate);
    juce::Random random (fixedSeed), plainRandom (fixedSeed), noise (99);
    size_t nextChange = 0;

    for (int n = 0; n < plainRunSamples; ++n)
    {
        // Ratio changes are applied at the sample index listed in the case, before that sample is
        // processed.
        if (nextChange < c.ratios.size() && c.ratios[nextChange].first == n)
        {
            // At the second change both shifters are reset first, so the new ratio starts from a
            // cleared state.
            if (c.resetAtSecondChange && nextChange == 1)
            {
                shifter.reset();
                plain.reset();
            }

            shifter.setRatio (c.ratios[nextChange].second);
            plain.setRatio (c.ratios[nextChange].second);
            ++nextChange;
        }

        // Both shifters drop their owed draws and reseed with the same value on the same sample,
        // so the jitter restarts alike.
        if (c.reseedEvery > 0 && n % c.reseedEvery == c.reseedEvery - 1)
        {
            shifter.discardPendingDraws();
            random.setSeed (n);
            plain.discardPendingDraws();
            plainRandom.setSeed (n);
        }

        // Noise with a stretch of silence, so that zeros and signs of zero are compared too.
        const auto quiet = n % 50000 < 3000;
        const auto inL = quiet ? 0.0f : noise.nextFloat() * 2.0f - 1.0f;
        const auto inR = quiet ? -0.0f : noise.nextFloat() - 0.5f;
        auto l = inL, r = inR, plainL = inL, plainR = inR;
        // With a moving spread the value is c.spread times (n mod 997) / 996, from 0 up to
        // c.spread.
        const auto spread = c.spreadMoves ? c.spread * (float) (n % 997) / 996.0f : c.spread;
        shifter.processSample (l, r, spread, random);
        plain.processSample (plainL, plainR, spread, plainRandom);

        // ASSERT stops at the first mismatching sample, which keeps the failure message to one
        // line.
        ASSERT_EQ (bitsOf (l), bitsOf (plainL)) << "sample " << n;
        ASSERT_EQ (bitsOf (r), bitsOf (plainR)) << "sample " << n;
    }
}

// Pitches up and down, reverse (its reads wrap below the start of the memory), the extremes
// of the ratio, standing grains, unison passed through and left again, hops that grow (so
// that voices finish before their set restarts) and shrink, and a reset on the way.
INSTANTIATE_TEST_SUITE_P (
    Cases,
    GrainShifterPlain,
    ::testing::Values (PlainCase{ "FifthUp", 1.0f, { { 0, 1.4983071f } } },
                       PlainCase{ "OctaveDownReversedCentred", 0.0f, { { 0, -0.5f } } },
                       PlainCase{ "OctaveUpReversedPartlySpread", 0.3f, { { 0, -2.0f } } },
                       PlainCase{ "FourOctavesUp", 1.0f, { { 0, 16.0f }, { 300000, -16.0f } } },
                       PlainCase{ "AlmostStanding", 0.6f, { { 0, 0.001f } } },
                       PlainCase{ "Standing", 1.0f, { { 0, 0.0f } } },
                       PlainCase{ "UnisonThenFourthThenUnison", 1.0f, { { 0, 1.0f }, { 100000, 1.3348398f }, { 250000, 1.0f }, { 400000, -1.0f } } },
                       PlainCase{ "HopGrowsAndShrinks", 0.8f, { { 0, 0.5f }, { 70000, 2.0f }, { 90001, 1.5f }, { 200000, 3.0f }, { 230017, 1.25f } } },
                       PlainCase{ "SpreadBeyondItsRange", 1.7f, { { 0, 1.1224620f } } },
                       PlainCase{ "ResetOnTheWay", 1.0f, { { 0, 2.0f }, { 123457, -1.5f } }, true },
                       PlainCase{ "SpreadMovesEverySample", 1.0f, { { 0, -1.4983071f } }, false, true },
                       PlainCase{ "ReseededOften", 1.0f, { { 0, 1.2599211f } }, false, false, 7919 }),
    [] (const auto& caseInfo)
    { return std::string (caseInfo.param.name); });
