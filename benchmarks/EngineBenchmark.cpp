#include "OrynEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

// Engines from before the parameter table carried their defaults in EngineParameters itself;
// scripts/engine-speed.sh builds this file against such an engine to compare the two.
#if __has_include("OrynParameterTable.h")
    #include "OrynParameterTable.h"
    #define ORYN_DEFAULTS_IN_ENGINE_PARAMETERS 0
#else
    #define ORYN_DEFAULTS_IN_ENGINE_PARAMETERS 1
#endif

namespace
{
constexpr int engineBlockSize = 256;
constexpr double secondsPerRun = 1.0;
// Time the engine and a branch at 0 % need to fall asleep (2 s each), and some: the benchmarks
// measure the settled state a user hears, not the first seconds after loading.
constexpr int secondsOfWarmUp = 3;
constexpr int silentInstanceCount = 10; // ten instances on silent tracks

enum class Scenario
{
    defaults, // the factory settings
    allBranchesReversed, // every branch at 100 % with reverse on
    cutAndSizeSweep, // "hiCut" and "size" move at every block
    silence, // silent input after the tail has died away: the engine sleeps
    branchesOff // every branch level at 0 %: what branches that are off cost
};

EngineParameters defaultParameters()
{
#if ORYN_DEFAULTS_IN_ENGINE_PARAMETERS
    return EngineParameters();
#else
    return OrynParameterTable::engineDefaults;
#endif
}

EngineParameters parametersFor (Scenario scenario)
{
    auto p = defaultParameters();

    if (scenario == Scenario::allBranchesReversed)
    {
        p.pitchShift1Gain = p.pitchShift2Gain = p.freqShiftGain = 100.0f;
        p.pitchShift1Reverse = p.pitchShift2Reverse = p.freqShiftReverse = 1.0f;
        p.freqShiftFreq = 50.0f;
    }

    if (scenario == Scenario::branchesOff)
        p.pitchShift1Gain = p.pitchShift2Gain = p.freqShiftGain = 0.0f;

    return p;
}

/** Runs `samples` samples of `audio` (from its start) through the engine in host blocks. */
void processInBlocks (OrynEngine& engine, juce::AudioBuffer<float>& audio, int samples, const EngineParameters& parameters)
{
    for (int start = 0; start < samples; start += engineBlockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (engineBlockSize, samples - start));
        engine.process (block, 2, 2, parameters, nullptr);
    }
}

/** Silence long enough for the engine to fall asleep before timing starts. */
void fallAsleep (OrynEngine& engine, int samplesPerSecond, const EngineParameters& parameters)
{
    juce::AudioBuffer<float> silence (2, samplesPerSecond);

    for (int second = 0; second < secondsOfWarmUp; ++second)
    {
        silence.clear(); // the engine writes its output over its input
        processInBlocks (engine, silence, samplesPerSecond, parameters);
    }
}

/** ORYN_BENCHMARK_ITERATIONS=N runs every whole-engine benchmark exactly N times, so that an
    instruction count (callgrind) can be divided by a known amount of audio. */
int fixedIterations()
{
    const auto* text = std::getenv ("ORYN_BENCHMARK_ITERATIONS");
    return text != nullptr ? std::max (0, std::atoi (text)) : 0;
}

/** Median, 99th percentile and worst of the time each host block took, in microseconds. */
void reportBlockTimes (benchmark::State& state, std::vector<double>& blockMicroseconds)
{
    if (blockMicroseconds.empty())
        return;

    std::sort (blockMicroseconds.begin(), blockMicroseconds.end());
    const auto at = [&blockMicroseconds] (double fraction)
    { return blockMicroseconds[(size_t) (fraction * (double) (blockMicroseconds.size() - 1))]; };

    state.counters["block_median_us"] = at (0.5);
    // On a shared machine the worst block often only says the thread was preempted; the
    // 99th percentile shows spikes of the engine's own making.
    state.counters["block_p99_us"] = at (0.99);
    state.counters["block_worst_us"] = blockMicroseconds.back();
}

void reportPerStereoSample (benchmark::State& state, int samplesPerRun)
{
    state.counters["per_stereo_sample"] = benchmark::Counter ((double) samplesPerRun,
                                                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (secondsPerRun, benchmark::Counter::kIsIterationInvariantRate);
}

/** One second of stereo audio through the whole engine, in host blocks, after a few seconds of
    the same; reports the time per stereo sample, how many times faster than real time one core
    runs it, and the median and worst time of one host block (a sweep should not make single
    blocks spike). */
void wholeEngine (benchmark::State& state, Scenario scenario)
{
    using Clock = std::chrono::steady_clock;

    const auto sampleRate = (double) state.range (0);
    const auto samplesPerRun = (int) (secondsPerRun * sampleRate);
    const auto blocksPerRun = (samplesPerRun + engineBlockSize - 1) / engineBlockSize;
    auto parameters = parametersFor (scenario);

    OrynEngine engine;
    engine.prepare (engineBlockSize, sampleRate, parameters, nullptr);

    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    juce::AudioBuffer<float> input (2, samplesPerRun);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < samplesPerRun; ++i)
            input.setSample (channel, i, scenario == Scenario::silence ? 0.0f : noise (random));

    juce::AudioBuffer<float> audio (2, samplesPerRun);
    std::vector<double> blockMicroseconds;
    int blockCount = 0;

    // One second of the input; the time of each block goes to `blockTimes` when given.
    const auto runOneSecond = [&] (std::vector<double>* blockTimes)
    {
        audio.makeCopyOf (input, true);

        for (int start = 0; start < samplesPerRun; start += engineBlockSize)
        {
            const auto n = juce::jmin (engineBlockSize, samplesPerRun - start);

            if (scenario == Scenario::cutAndSizeSweep)
            {
                // A slow triangle over about a second, so both ramps run all the time.
                const auto phase = (float) (blockCount++ % 200) / 100.0f;
                const auto sweep = phase < 1.0f ? phase : 2.0f - phase;
                parameters.hiCut = 500.0f + sweep * 15000.0f;
                parameters.size = 20.0f + sweep * 70.0f;
            }

            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
            const auto blockStart = Clock::now();
            engine.process (block, 2, 2, parameters, nullptr);
            const auto blockEnd = Clock::now();

            if (blockTimes != nullptr)
                blockTimes->push_back (std::chrono::duration<double, std::micro> (blockEnd - blockStart).count());
        }
    };

    for (int second = 0; second < secondsOfWarmUp; ++second)
        runOneSecond (nullptr);

    blockMicroseconds.reserve ((size_t) state.max_iterations * (size_t) blocksPerRun);

    for (auto _ : state)
    {
        runOneSecond (&blockMicroseconds);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerStereoSample (state, samplesPerRun);
    reportBlockTimes (state, blockMicroseconds);
}

/** Ten engines asleep after silence, as on ten silent tracks of a session: one second of
    host blocks for all of them, every engine called once per block as a host would. The
    time per stereo sample and per host block is for all ten together. */
void silentInstances (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (1);
    const auto samplesPerRun = (int) (secondsPerRun * sampleRate);
    const auto parameters = parametersFor (Scenario::silence);

    std::vector<std::unique_ptr<OrynEngine>> engines;
    for (int i = 0; i < (int) state.range (0); ++i)
    {
        engines.push_back (std::make_unique<OrynEngine>());
        engines.back()->prepare (engineBlockSize, sampleRate, parameters, nullptr);
        fallAsleep (*engines.back(), samplesPerRun, parameters);
    }

    juce::AudioBuffer<float> audio (2, samplesPerRun);

    for (auto _ : state)
    {
        audio.clear();

        for (int start = 0; start < samplesPerRun; start += engineBlockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (engineBlockSize, samplesPerRun - start));

            for (auto& engine : engines)
                engine->process (block, 2, 2, parameters, nullptr);
        }

        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerStereoSample (state, samplesPerRun);
    state.counters["per_block"] = benchmark::Counter ((double) ((samplesPerRun + engineBlockSize - 1) / engineBlockSize),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void applyRates (benchmark::internal::Benchmark* benchmark)
{
    for (const auto rate : { 44100, 48000, 96000 })
        benchmark->Arg (rate);

    benchmark->ArgName ("rate")->Unit (benchmark::kMillisecond);

    if (const auto iterations = fixedIterations(); iterations > 0)
        benchmark->Iterations (iterations);
}
} // namespace

BENCHMARK_CAPTURE (wholeEngine, defaults, Scenario::defaults)->Apply (applyRates);
BENCHMARK_CAPTURE (wholeEngine, allBranchesReversed, Scenario::allBranchesReversed)->Apply (applyRates);
BENCHMARK_CAPTURE (wholeEngine, cutAndSizeSweep, Scenario::cutAndSizeSweep)->Apply (applyRates);
BENCHMARK_CAPTURE (wholeEngine, silence, Scenario::silence)->Apply (applyRates);
BENCHMARK_CAPTURE (wholeEngine, branchesOff, Scenario::branchesOff)->Apply (applyRates);
BENCHMARK (silentInstances)->Args ({ silentInstanceCount, 48000 })->ArgNames ({ "instances", "rate" })->Unit (benchmark::kMillisecond);
