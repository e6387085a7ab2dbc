#pragma once

#include "EngineParameters.h"
#include "LinearSmoother.h"
#include "ModulationStage.h"
#include "OneFreqShiftBranchProcessor.h"
#include "OnePitchBranchProcessor.h"
#include "PreDelayLine.h"
#include "ReverbTank.h"
#include "TempoSyncedTime.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The reverb from the input block to the output block: pre-delay, freeze, the modulated
    reverb network, three feedback branches summed as the wet signal, dry/wet and the fixed
    output gain. Parameters arrive once per block; everything they drive is ramped per sample.

    After prepare, process neither allocates nor locks, for any block size (longer blocks are
    processed in pieces of the prepared size) and any pre-delay setting.
*/
class OrynEngine
{
public:
    static constexpr int numChannels = 2;
    static constexpr int numBranches = 3;

    /** Every channel leaves multiplied by this (+6 dB). */
    static constexpr float outputGain = 2.0f;

    /** Pre-delay memory cleared and ready for this long after prepare. */
    static constexpr double preparedPreDelaySeconds = 4.0;

    /** The longest pre-delay the controls reach: a whole note (the note control's longest
        value) at the tempo floor with an eighth-note beat (x/8 signatures), 8 beats of 6 s.
        prepare reserves it, so that no setting allocates while processing: 2 x 9.2 MB at
        48 kHz, 2 x 36.9 MB at 192 kHz, of which only what a delay has used is ever written.
        Longer delays (x/16 and beyond at the floor) are held at this one.
    */
    static constexpr double longestPreDelayBeats = 8.0;
    static constexpr double longestPreDelaySeconds = longestPreDelayBeats * TempoSyncedTime::secondsPerMinute / TempoSyncedTime::minimumTempoBpm;

    /** Gains at or below this level are silence. */
    static constexpr float silenceDb = -60.0f;

    OrynEngine();

    /** Sizes everything for the sample rate and the largest block, then clears the audio.
        Safe to call repeatedly; allocates. Every ramp starts at the value the parameters ask
        for, so that the first block sounds as any later one would. */
    void prepare (int maximumBlockSize, double sampleRate, const EngineParameters& parameters, juce::AudioPlayHead* playHead);

    /** Processes one host block in place. Channel 0 is left, 1 right; with one input channel
        the left one is duplicated first. */
    void process (juce::AudioBuffer<float>& buffer,
                  int numInputChannels,
                  int numOutputChannels,
                  const EngineParameters& parameters,
                  juce::AudioPlayHead* playHead) noexcept;

    /** Clears every audio memory: reverb, branches, pre-delay and work buffers. Ramps, the
        pre-delay time and the freeze state stay. */
    void reset() noexcept;

    /** Live changes tempo with a jump of its own: there a jump only clears at a steady tempo. */
    void setHostIsAbletonLive (bool isLive) noexcept { hostIsAbletonLive = isLive; }

    /** Fixes the branches' grain jitter so that runs repeat exactly. */
    void setJitterSeed (juce::int64 seed);

    float getPreDelaySeconds() const noexcept { return preDelayTime.getSeconds(); }
    float getPreDelayTargetSamples() const noexcept { return preDelayLines[0].getTargetDelay(); }
    int getPreDelayCapacity() const noexcept { return preDelayLines[0].getCapacity(); }
    bool isFrozen() const noexcept { return frozen; }
    const OnePitchBranchProcessor& getPitchBranch (int index) const noexcept { return index == 0 ? pitchBranch1 : pitchBranch2; }
    const OneFreqShiftBranchProcessor& getFreqShiftBranch() const noexcept { return freqShiftBranch; }
    const ReverbTank& getTank() const noexcept { return tank; }

    /** Gain of a dB value: 0 at or below silenceDb. */
    static float gainForDb (float db) noexcept;

    /** True while the engine sleeps: silent input, every loop decayed, nothing computed. */
    bool isAsleep() const noexcept { return asleep; }

    /** Samples output as zeros without any work since prepare. */
    juce::int64 getSleptSamples() const noexcept { return sleptSamples; }

    /** Internal signals at or below this (-140 dBFS) count as decayed, so that the output
        stays below -120 dBFS when the engine goes to sleep. */
    static constexpr float sleepThreshold = 1.0e-7f;

    /** How long input and every loop must stay quiet, beyond the pre-delay, before sleeping:
        longer than the farthest reach of a grain into its memory. */
    static constexpr double sleepAfterSeconds = 2.0;

    /** A branch whose level has stayed at 0 this long stops working and clears its memories;
        turning its level up wakes it. Long enough that a level dipping to 0 for a moment
        keeps the branch's tail. A branch at 0 when the engine is prepared sleeps at once. */
    static constexpr double branchSleepAfterSeconds = 2.0;

    /** True while the branch (0, 1: pitch; 2: frequency shift) sleeps. */
    bool isBranchAsleep (int index) const noexcept { return branchAsleep[(size_t) index]; }

private:
    /** The samples of the piece the branch must still process: all of them while it is heard,
        up to the moment it falls asleep while it is not, none while it sleeps. */
    int branchSamplesToProcess (size_t index, int numSamples) noexcept;
    void putBranchToSleep (size_t index) noexcept;

    void completeMono (juce::AudioBuffer<float>& buffer, int numInputChannels, int numOutputChannels) noexcept;
    static void replaceNonFiniteInput (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void checkTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    void applyParameters (const EngineParameters& p, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    void processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    void addBranches (float* const* block, int numSamples) noexcept;
    void noteLoudness (const float* const* channels, int numSamples, float threshold) noexcept;
    juce::int64 samplesNeededToSleep() const noexcept;
    void fallAsleep() noexcept;
    void countQuietSamples (int numSamples) noexcept;

    double sampleRate = 0.0;
    int workBlockSize = 0;

    std::array<PreDelayLine, numChannels> preDelayLines;
    TempoSyncedTime preDelayTime;

    ModulationStage modulation;
    ReverbTank tank;

    OnePitchBranchProcessor pitchBranch1, pitchBranch2;
    OneFreqShiftBranchProcessor freqShiftBranch;
    std::array<OneBranchProcessor*, numBranches> branches{ &pitchBranch1, &pitchBranch2, &freqShiftBranch };

    std::array<LinearSmoother, numBranches> branchLevels{};
    std::array<juce::int64, numBranches> silentLevelSamples{};
    std::array<bool, numBranches> branchAsleep{};
    LinearSmoother dryGain{ 0.0f }, wetGain{ 0.0f };

    bool frozen = false;
    float heldFeedback = 0.0f;

    juce::int64 previousTime = 0, currentTime = 0;
    double previousTempo = 0.0, currentTempo = 0.0;
    int largestBlockSeen = 0;
    bool hostIsAbletonLive = false;

    juce::AudioBuffer<float> dryBuffer, reverbOutput, branchWork;

    // Sleep: quietSamples counts the samples since the last one with input or a loud loop.
    bool asleep = false;
    juce::int64 quietSamples = 0;
    juce::int64 sleptSamples = 0;
    int lastLoudInPiece = -1;

    JUCE_DECLARE_NON_COPYABLE (OrynEngine)
};
