#include "CaseNames.h"
#include "ReverbTank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

// The block path of the tank must give exactly what the per-sample path gives: same bits, for
// any block size, delay, ring position and setting, including while settings ramp.
namespace
{
struct Settings
{
    const char* name;
    double sampleRate;
    float size;
    float diffusion;
    float width;
    float lowCut;
    float highCut;
    float loopGain = 0.0f;
};

void PrintTo (const Settings& s, std::ostream* os)
{
    *os << s.name;
}

struct Stereo
{
    std::vector<float> left, right;
};

// Long enough for the largest ring (about 8,300 slots at 48 kHz) to wrap twice.
constexpr int signalLength = 20000;

/** Noise with a stretch of exact zeros of both signs and a stretch of silence, so that the
    chunks holding them and the tail after them are covered too. */
Stereo testSignal()
{
    std::mt19937 generator (1234);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    Stereo s{ std::vector<float> (signalLength), std::vector<float> (signalLength) };

    for (int n = 0; n < signalLength; ++n)
    {
        s.left[(size_t) n] = uniform (generator);
        s.right[(size_t) n] = uniform (generator);
    }

    // Signed zeros into an empty tank, where nothing else decides the sign of what it holds,
    // and into a ringing one.
    for (int n = 0; n < 300; ++n)
    {
        s.left[(size_t) n] = n % 2 == 0 ? -0.0f : 0.0f;
        s.right[(size_t) n] = n % 5 == 0 ? 0.0f : -0.0f;
    }

    for (int n = 3000; n < 3100; ++n)
    {
        s.left[(size_t) n] = n % 2 == 0 ? -0.0f : 0.0f;
        s.right[(size_t) n] = n % 3 == 0 ? -0.0f : 0.0f;
    }

    for (int n = 9000; n < 11000; ++n)
        s.left[(size_t) n] = s.right[(size_t) n] = 0.0f;

    return s;
}

void configure (ReverbTank& tank, const Settings& s)
{
    tank.setFeedbackTarget (s.loopGain);
    tank.setSizeTarget (s.size);
    tank.setDiffusionTarget (s.diffusion);
    tank.setWidthTarget (s.width);
    tank.setLowCutTarget (s.lowCut);
    tank.setHighCutTarget (s.highCut);
    tank.prepare (s.sampleRate);
}

/** A change of one target at a given sample, applied to both runs alike. */
using Change = void (*) (ReverbTank&);

struct Timeline
{
    int atSample = -1;
    Change change = nullptr;
    int laterAtSample = -1;
    Change laterChange = nullptr;

    void apply (ReverbTank& tank, int sample) const
    {
        if (sample == atSample && change != nullptr)
            change (tank);

        if (sample == laterAtSample && laterChange != nullptr)
            laterChange (tank);
    }
};

Stereo runPerSample (const Settings& s, const Stereo& input, const Timeline& timeline = {})
{
    ReverbTank tank;
    configure (tank, s);
    Stereo out = input;

    for (int n = 0; n < signalLength; ++n)
    {
        timeline.apply (tank, n);
        tank.processSample (out.left[(size_t) n], out.right[(size_t) n]);
    }

    return out;
}

Stereo runInBlocks (const Settings& s, const Stereo& input, int blockSize, const Timeline& timeline = {})
{
    ReverbTank tank;
    configure (tank, s);
    Stereo out = input;

    for (int start = 0; start < signalLength; start += blockSize)
    {
        timeline.apply (tank, start);
        tank.processBlock (out.left.data() + start, out.right.data() + start, std::min (blockSize, signalLength - start));
    }

    return out;
}

/** The first sample whose bits differ, or -1. */
int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t n = 0; n < a.size(); ++n)
        if (std::memcmp (&a[n], &b[n], sizeof (float)) != 0)
            return (int) n;

    return -1;
}

void expectSameBits (const Stereo& got, const Stereo& want)
{
    EXPECT_EQ (firstDifference (got.left, want.left), -1) << "left";
    EXPECT_EQ (firstDifference (got.right, want.right), -1) << "right";
}

const Settings settingsTable[] = {
    // Size 0: the first sections' delays fall below one sample and are held at one.
    { "smallest_size", 44100.0, 0.0f, 0.7f, 0.5f, 20.0f, 20000.0f },
    // Size 0.1: the first sections delay by under four samples, less than a group of four.
    { "short_first_sections", 44100.0, 0.1f, 0.6f, 1.0f, 20.0f, 20000.0f },
    // Size 0.21: a first-section delay of about 3.5 samples, read four slots back.
    { "first_sections_under_four", 44100.0, 0.21f, 0.6f, 1.0f, 20.0f, 20000.0f },
    { "largest_size", 48000.0, 0.9f, 1.0f, 1.0f, 200.0f, 8000.0f },
    // Size factor 1 at 44.1 kHz: every delay is a whole number of samples.
    { "integral_delays", 44100.0, 1.0f, 0.5f, 0.3f, 20.0f, 20000.0f },
    { "fractional_delays", 48000.0, 0.37f, 0.8f, 0.0f, 80.0f, 12000.0f },
    // Rings of a few slots: the first sections hold three at 8 kHz.
    { "tiny_rings", 8000.0, 0.3f, 0.5f, 0.7f, 20.0f, 3000.0f },
    { "high_rate", 96000.0, 0.6f, 0.2f, 1.0f, 20.0f, 20000.0f },
    // The closed loop, as the main tank runs it, and frozen.
    { "closed_loop", 48000.0, 0.5f, 0.7f, 0.8f, 20.0f, 20000.0f, 0.45f },
    { "closed_loop_smallest_size", 44100.0, 0.0f, 1.0f, 1.0f, 100.0f, 6000.0f, 0.9f },
    { "frozen", 48000.0, 0.9f, 0.5f, 1.0f, 20.0f, 20000.0f, 1.0f },
};

const int blockSizes[] = { 1, 7, 64, 256, 1000 };

class TankBlockPath : public ::testing::TestWithParam<std::tuple<Settings, int>>
{
};

TEST_P (TankBlockPath, MatchesThePerSamplePathBitForBit)
{
    const auto& [settings, blockSize] = GetParam();
    const auto input = testSignal();
    expectSameBits (runInBlocks (settings, input, blockSize), runPerSample (settings, input));
}

INSTANTIATE_TEST_SUITE_P (Settings,
                          TankBlockPath,
                          ::testing::Combine (::testing::ValuesIn (settingsTable), ::testing::ValuesIn (blockSizes)),
                          [] (const auto& testInfo)
                          {
                              return oryn::test::caseName (std::string (std::get<0> (testInfo.param).name) + "_block_"
                                                           + std::to_string (std::get<1> (testInfo.param)));
                          });

TEST (TankBlockPathCases, DelaysAreWholeOrFractionalAsTheTableSays)
{
    // Guards the table: the cases must cover what their names promise.
    ReverbTank integral;
    configure (integral, settingsTable[4]);
    ReverbTank fractional;
    configure (fractional, settingsTable[5]);
    ReverbTank smallest;
    configure (smallest, settingsTable[0]);

    for (int side = 0; side < ReverbTank::numSides; ++side)
    {
        for (int stage = 0; stage < ReverbTank::numStages; ++stage)
        {
            const auto whole = integral.getSection (side, stage).getDelay();
            EXPECT_EQ (whole, std::floor (whole)) << side << "/" << stage;

            const auto part = fractional.getSection (side, stage).getDelay();
            EXPECT_NE (part, std::floor (part)) << side << "/" << stage;
        }

        EXPECT_EQ (smallest.getSection (side, 0).getDelay(), AllPassFilter::minimumDelay);
    }
}

struct MovingCase
{
    const char* name;
    Change change;
    Change laterChange;
};

const MovingCase movingCases[] = {
    { "size", [] (ReverbTank& t)
      { t.setSizeTarget (0.2f); },
      nullptr },
    { "diffusion", [] (ReverbTank& t)
      { t.setDiffusionTarget (0.1f); },
      nullptr },
    { "width", [] (ReverbTank& t)
      { t.setWidthTarget (0.0f); },
      nullptr },
    { "high_cut", [] (ReverbTank& t)
      { t.setHighCutTarget (2000.0f); },
      nullptr },
    { "low_cut", [] (ReverbTank& t)
      { t.setLowCutTarget (500.0f); },
      nullptr },
    // The loop closes for a while and opens again while its last output is still ringing.
    { "feedback", [] (ReverbTank& t)
      { t.setFeedbackTarget (0.5f); },
      [] (ReverbTank& t)
      { t.setFeedbackTarget (0.0f); } },
    // Size and both cutoffs at once, turned round by new targets before their ramps end.
    { "size_and_cutoffs_turning", [] (ReverbTank& t)
      {
          t.setSizeTarget (0.3f);
          t.setHighCutTarget (1500.0f);
          t.setLowCutTarget (400.0f); },
      [] (ReverbTank& t)
      {
          t.setSizeTarget (0.8f);
          t.setHighCutTarget (15000.0f);
          t.setLowCutTarget (30.0f);
      } },
    // A cutoff ramp that leaves the design range, where every sample gets a full design.
    { "high_cut_above_nyquist", [] (ReverbTank& t)
      { t.setHighCutTarget (30000.0f); },
      nullptr },
    // Width and size together, while diffusion ramps: the per-sample path in the middle.
    { "width_size_and_diffusion", [] (ReverbTank& t)
      {
          t.setWidthTarget (0.2f);
          t.setSizeTarget (0.05f); },
      [] (ReverbTank& t)
      { t.setDiffusionTarget (0.3f); } },
};

void PrintTo (const MovingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The open loop of a branch's output tank and the closed loop of the main tank, and rings of
// a few slots, which wrap inside every group of samples.
const size_t movingSettings[] = { 3, 8, 6 };

class TankBlockPathWhileMoving : public ::testing::TestWithParam<std::tuple<MovingCase, size_t, int>>
{
};

TEST_P (TankBlockPathWhileMoving, MatchesThePerSamplePathBitForBit)
{
    const auto& [moving, settingsIndex, blockSize] = GetParam();
    const auto& settings = settingsTable[settingsIndex];

    // The changes land on block starts. The first change's 10 ms ramp ends inside a later
    // block; for the turning case the second change comes at the first block start at least
    // 200 samples later, inside that ramp unless the blocks are longer than it.
    Timeline timeline;
    timeline.atSample = (3000 / blockSize) * blockSize;
    timeline.change = moving.change;
    const auto turning = std::string (moving.name) == "size_and_cutoffs_turning";
    timeline.laterAtSample = turning ? ((timeline.atSample + 200 + blockSize - 1) / blockSize) * blockSize : (7000 / blockSize) * blockSize;
    timeline.laterChange = moving.laterChange;

    const auto input = testSignal();
    expectSameBits (runInBlocks (settings, input, blockSize, timeline), runPerSample (settings, input, timeline));
}

INSTANTIATE_TEST_SUITE_P (Parameters,
                          TankBlockPathWhileMoving,
                          ::testing::Combine (::testing::ValuesIn (movingCases), ::testing::ValuesIn (movingSettings), ::testing::Values (7, 256, 1000)),
                          [] (const auto& testInfo)
                          {
                              return oryn::test::caseName (std::string (std::get<0> (testInfo.param).name) + "_"
                                                           + settingsTable[std::get<1> (testInfo.param)].name + "_block_"
                                                           + std::to_string (std::get<2> (testInfo.param)));
                          });

// A host automating size and the cutoffs: new targets at every block, so the ramps never end
// and keep turning.
class TankBlockPathUnderAutomation : public ::testing::TestWithParam<std::tuple<size_t, int>>
{
};

TEST_P (TankBlockPathUnderAutomation, MatchesThePerSamplePathBitForBit)
{
    const auto& [settingsIndex, blockSize] = GetParam();
    const auto& settings = settingsTable[settingsIndex];
    const auto input = testSignal();

    const auto automate = [blockSize = blockSize] (ReverbTank& tank, int sample)
    {
        if (sample % blockSize != 0)
            return;

        const auto phase = (float) ((sample / blockSize) % 40) / 20.0f;
        const auto sweep = phase < 1.0f ? phase : 2.0f - phase;
        tank.setSizeTarget (0.1f + 0.8f * sweep);
        tank.setHighCutTarget (500.0f + 15000.0f * sweep);
        tank.setLowCutTarget (20.0f + 300.0f * (1.0f - sweep));
    };

    ReverbTank perSample;
    configure (perSample, settings);
    Stereo want = input;

    for (int n = 0; n < signalLength; ++n)
    {
        automate (perSample, n);
        perSample.processSample (want.left[(size_t) n], want.right[(size_t) n]);
    }

    ReverbTank blocks;
    configure (blocks, settings);
    Stereo got = input;

    for (int start = 0; start < signalLength; start += blockSize)
    {
        automate (blocks, start);
        blocks.processBlock (got.left.data() + start, got.right.data() + start, std::min (blockSize, signalLength - start));
    }

    expectSameBits (got, want);
}

INSTANTIATE_TEST_SUITE_P (Settings,
                          TankBlockPathUnderAutomation,
                          ::testing::Combine (::testing::ValuesIn (movingSettings), ::testing::Values (31, 256, 700)),
                          [] (const auto& testInfo)
                          {
                              return oryn::test::caseName (std::string (settingsTable[std::get<0> (testInfo.param)].name) + "_block_"
                                                           + std::to_string (std::get<1> (testInfo.param)));
                          });
} // namespace
