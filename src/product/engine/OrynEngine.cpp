#include "OrynEngine.h"

#include "IntervalTable.h"

namespace
{
constexpr double gainRampSeconds = 0.01;
constexpr double branchLevelRampSeconds = (double) 0.01f; // 440 steps at 44.1 kHz, 479 at 48 kHz
constexpr float percent = 0.01f;
constexpr float tankFeedbackScale = 0.9f;
constexpr float frozenFeedback = 1.0f;
constexpr float tankSizeScale = 0.9f;
constexpr float modRateScale = 0.003f;
constexpr float modRateOffset = 0.01f;
constexpr float dbToExponent = 0.05f;
constexpr int minimumWorkBlockSize = 256;
constexpr int transportJumpBlocks = 2;

/** A view of numSamples samples of the first two channels from start on; no allocation. */
juce::AudioBuffer<float> stereoView (float* const* channels, int start, int numSamples) noexcept
{
    return { channels, OrynEngine::numChannels, start, numSamples };
}
} // namespace

OrynEngine::OrynEngine() = default;

float OrynEngine::gainForDb (float db) noexcept
{
    return db > silenceDb ? std::pow (10.0f, db * dbToExponent) : 0.0f;
}

void OrynEngine::setJitterSeed (juce::int64 seed)
{
    for (auto* branch : branches)
        branch->setJitterSeed (seed);
}

void OrynEngine::prepare (int maximumBlockSize, double newSampleRate, const EngineParameters& parameters, juce::AudioPlayHead* playHead)
{
    // A rate no host runs at leaves the engine unprepared: it then outputs silence.
    if (! (newSampleRate > 0.0 && newSampleRate <= ReverbTank::maximumSampleRate))
    {
        workBlockSize = 0;
        return;
    }

    sampleRate = newSampleRate;
    workBlockSize = juce::jmax (minimumWorkBlockSize, maximumBlockSize);

    for (auto* work : { &dryBuffer, &reverbOutput, &branchWork })
        work->setSize (numChannels, workBlockSize, false, true, true);

    for (auto& line : preDelayLines)
        line.prepare (sampleRate, (int) (preparedPreDelaySeconds * sampleRate), (int) std::ceil (longestPreDelaySeconds * sampleRate) + 1);

    const auto position = playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (position.hasValue())
        preDelayTime.setHostTiming (*position);

    // Every target first, so that each part below starts at its target instead of ramping to it
    // during the first block: a render from cold then sounds like one after a moment of silence.
    applyParameters (parameters, position);

    for (auto& line : preDelayLines)
        line.jumpToTargetDelay();

    for (auto& level : branchLevels)
        level.reset (sampleRate, branchLevelRampSeconds);

    dryGain.reset (sampleRate, gainRampSeconds);
    wetGain.reset (sampleRate, gainRampSeconds);

    modulation.prepare (workBlockSize, sampleRate);
    tank.prepare (sampleRate);

    for (auto* branch : branches)
        branch->prepare (workBlockSize, sampleRate);

    reset();
    asleep = false;
    quietSamples = 0;
    silentLevelSamples = {};
    sleptSamples = 0;

    // A branch that starts silent holds nothing that could decay: it sleeps from the start.
    for (size_t k = 0; k < (size_t) numBranches; ++k)
        branchAsleep[k] = isApproximatelyEqual (branchLevels[k].getCurrentValue(), 0.0f);

    largestBlockSeen = juce::jmax (0, maximumBlockSize);
}

void OrynEngine::reset() noexcept
{
    modulation.reset();
    tank.reset();

    for (auto* branch : branches)
        branch->reset();

    for (auto& line : preDelayLines)
        line.reset();

    branchWork.clear();
    reverbOutput.clear();
}

void OrynEngine::process (juce::AudioBuffer<float>& buffer,
                          int numInputChannels,
                          int numOutputChannels,
                          const EngineParameters& parameters,
                          juce::AudioPlayHead* playHead) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    if (numInputChannels <= 0 || numOutputChannels <= 0 || buffer.getNumChannels() < numChannels || workBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    completeMono (buffer, numInputChannels, numOutputChannels);
    replaceNonFiniteInput (buffer, numSamples);
    largestBlockSeen = juce::jmax (largestBlockSeen, numSamples);

    const auto position = playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();
    checkTransport (position);
    applyParameters (parameters, position);

    // Blocks longer than prepared run in pieces: the result is the same, the memory is not.
    for (int start = 0; start < numSamples;)
    {
        auto n = juce::jmin (workBlockSize, numSamples - start);

        if (! asleep)
        {
            // A piece ends where a quiet stretch would become long enough to sleep, so that
            // the engine falls asleep on the same sample whatever the block size.
            const auto untilSleep = samplesNeededToSleep() - quietSamples;

            if (untilSleep > 0)
            {
                n = (int) juce::jmin ((juce::int64) n, untilSleep);
                processPiece (buffer, start, n);
                start += n;
                continue;
            }

            fallAsleep();
        }

        // Asleep, the output is exact silence until the first input sample that is not.
        auto wake = n;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel, start);

            for (int i = 0; i < wake; ++i)
                if (samples[i] != 0.0f)
                    wake = i;
        }

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clear (buffer.getWritePointer (channel, start), wake);

        sleptSamples += wake;

        if (wake < n)
        {
            asleep = false;
            quietSamples = 0;
            processPiece (buffer, start + wake, n - wake);
        }

        start += n;
    }
}

void OrynEngine::noteLoudness (const float* const* channels, int numSamples, float threshold) noexcept
{
    // Only the last loud sample matters: scan backwards, and only past the one known so far.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = numSamples - 1; i > lastLoudInPiece; --i)
            if (std::abs (channels[channel][i]) > threshold)
            {
                lastLoudInPiece = i;
                break;
            }
}

juce::int64 OrynEngine::samplesNeededToSleep() const noexcept
{
    // What the pre-delay still holds has not reached any loop yet.
    return (juce::int64) (sleepAfterSeconds * sampleRate) + (juce::int64) getPreDelayTargetSamples();
}

void OrynEngine::fallAsleep() noexcept
{
    // Every memory is cleared: what it held was far below hearing, and waking then starts
    // from the same state whenever the sleep began.
    reset();
    asleep = true;
}

void OrynEngine::countQuietSamples (int numSamples) noexcept
{
    if (lastLoudInPiece >= 0)
        quietSamples = numSamples - 1 - lastLoudInPiece;
    else
        quietSamples += numSamples;

    if (quietSamples >= samplesNeededToSleep())
        fallAsleep();
}

void OrynEngine::completeMono (juce::AudioBuffer<float>& buffer, int numInputChannels, int numOutputChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0 || numOutputChannels <= numInputChannels || buffer.hasBeenCleared())
        return;

    const auto* source = buffer.getReadPointer (0);
    const auto lastChannel = juce::jmin (numOutputChannels, buffer.getNumChannels());

    for (int channel = numInputChannels; channel < lastChannel; ++channel)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (channel), source, numSamples);
}

void OrynEngine::replaceNonFiniteInput (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (buffer.hasBeenCleared())
        return;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        // x - x is 0 for every finite sample and NaN otherwise: one cheap pass finds both.
        float probe = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            probe += samples[i] - samples[i];

        if (probe == 0.0f)
            continue;

        auto* writable = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (writable[i]))
                writable[i] = 0.0f;
    }
}

void OrynEngine::checkTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    if (! position.hasValue())
        return;

    const auto time = position->getTimeInSamples();

    if (! time.hasValue() || ! position->getIsPlaying())
        return;

    previousTime = currentTime;
    currentTime = *time;

    if (const auto bpm = position->getBpm())
    {
        previousTempo = currentTempo;
        currentTempo = *bpm;
    }

    const auto jump = currentTime - previousTime;
    const auto limit = (juce::int64) transportJumpBlocks * largestBlockSeen;
    const auto jumped = jump > limit || (! position->getIsLooping() && jump < -limit);

    // Live jumps the transport when its tempo changes; that is no new place in the song.
    if (jumped && (! hostIsAbletonLive || isApproximatelyEqual (currentTempo, previousTempo)))
        reset();
}

void OrynEngine::applyParameters (const EngineParameters& p, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    const auto seconds = preDelayTime.update (EngineParameters::isOn (p.predelaySyncOption), p.predelayNoteTime, p.predelayFreeTime, position);
    const auto delaySamples = (float) std::round ((double) seconds * sampleRate);

    for (auto& line : preDelayLines)
        line.setDelay (delaySamples);

    if (! frozen)
    {
        const auto f = p.feedback * percent;
        heldFeedback = f * tankFeedbackScale;
        tank.setFeedbackTarget (heldFeedback);

        for (auto* branch : branches)
            branch->setLoopFeedback (f);
    }

    const auto diffusion = p.diffusion * percent;
    const auto size = (p.size * percent) * tankSizeScale;
    tank.setDiffusionTarget (diffusion);
    tank.setSizeTarget (size);
    tank.setLowCutTarget (p.lowCut);
    tank.setHighCutTarget (p.hiCut);

    for (auto* branch : branches)
    {
        branch->setTankDiffusion (diffusion);
        branch->setTankSize (size);
        branch->setTankLowCut (p.lowCut);
        branch->setTankHighCut (p.hiCut);
    }

    pitchBranch1.setShiftAmount (EngineParameters::isOn (p.pitchShift1Reverse), IntervalTable::semitonesFor (p.pitchNote1));
    pitchBranch2.setShiftAmount (EngineParameters::isOn (p.pitchShift2Reverse), IntervalTable::semitonesFor (p.pitchNote2));

    const auto shouldFreeze = EngineParameters::isOn (p.freeze);

    if (shouldFreeze != frozen)
    {
        frozen = shouldFreeze;
        tank.setFeedbackTarget (frozen ? frozenFeedback : heldFeedback);
    }

    branchLevels[0].setTargetValue (p.pitchShift1Gain * percent);
    branchLevels[1].setTargetValue (p.pitchShift2Gain * percent);
    branchLevels[2].setTargetValue (p.freqShiftGain * percent);

    freqShiftBranch.setShiftAmount (EngineParameters::isOn (p.freqShiftReverse), p.freqShiftFreq);

    modulation.setRateControlTarget (juce::jlimit (0.0f, 1.0f, p.mod * modRateScale + modRateOffset));
    modulation.setDepthTarget (p.mod * percent);

    const auto width = p.width * percent;
    modulation.setWidthTarget (width);
    tank.setWidthTarget (width);

    for (auto* branch : branches)
        branch->setWidth (width);

    dryGain.setTargetValue (EngineParameters::isOn (p.dryEnabled) ? gainForDb (p.dry) : 0.0f);
    wetGain.setTargetValue (EngineParameters::isOn (p.wetEnabled) ? gainForDb (p.wet) : 0.0f);
}

void OrynEngine::processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    float* block[numChannels] = { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
    auto* const* dry = dryBuffer.getArrayOfWritePointers();

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::copy (dry[channel], block[channel], numSamples);

    // Any input at all keeps the engine awake.
    lastLoudInPiece = -1;
    noteLoudness (dry, numSamples, 0.0f);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto& line = preDelayLines[(size_t) channel];
        auto* samples = block[channel];

        for (int i = 0; i < numSamples; ++i)
            samples[i] = line.processSample (samples[i]);
    }

    // Frozen, nothing new enters: the tank recirculates what it holds.
    if (frozen)
        for (auto* samples : block)
            juce::FloatVectorOperations::clear (samples, numSamples);

    modulation.processBlock (block[0], block[1], numSamples);
    tank.processBlock (block[0], block[1], numSamples);

    addBranches (block, numSamples);

    auto dryView = stereoView (dry, 0, numSamples);
    auto blockView = stereoView (block, 0, numSamples);
    dryGain.applyGain (dryView, numSamples);
    wetGain.applyGain (blockView, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        juce::FloatVectorOperations::add (block[channel], dry[channel], numSamples);
        juce::FloatVectorOperations::multiply (block[channel], outputGain, numSamples);
    }

    countQuietSamples (numSamples);
}

void OrynEngine::addBranches (float* const* block, int numSamples) noexcept
{
    auto* const* reverb = reverbOutput.getArrayOfWritePointers();
    auto* const* work = branchWork.getArrayOfWritePointers();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        juce::FloatVectorOperations::copy (reverb[channel], block[channel], numSamples);
        juce::FloatVectorOperations::clear (block[channel], numSamples);
    }

    noteLoudness (reverb, numSamples, sleepThreshold);

    for (size_t k = 0; k < (size_t) numBranches; ++k)
    {
        const auto toProcess = branchSamplesToProcess (k, numSamples);

        if (toProcess == 0)
            continue;

        // The last branch may work on the reverb copy itself: nobody reads it afterwards.
        auto* const* input = k + 1 < (size_t) numBranches ? work : reverb;

        if (input != reverb)
            for (int channel = 0; channel < numChannels; ++channel)
                juce::FloatVectorOperations::copy (input[channel], reverb[channel], toProcess);

        auto view = stereoView (input, 0, toProcess);
        branches[k]->process (view);

        // A silent branch's loop counts too: it carries its tail when turned up.
        noteLoudness (input, toProcess, sleepThreshold);

        if (toProcess < numSamples)
        {
            putBranchToSleep (k);
            continue;
        }

        // A silent branch still runs its loop for a while, so that it carries the tail when
        // turned up again soon.
        auto& level = branchLevels[k];
        if (! level.isSmoothing() && isApproximatelyEqual (level.getCurrentValue(), 0.0f))
            continue;

        level.applyGain (view, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::add (block[channel], input[channel], numSamples);
    }
}

int OrynEngine::branchSamplesToProcess (size_t index, int numSamples) noexcept
{
    const auto& level = branchLevels[index];

    if (level.isSmoothing() || ! isApproximatelyEqual (level.getCurrentValue(), 0.0f))
    {
        // Heard: awake, from a cleared state if it slept. A ramp down to 0 that ends within
        // the piece starts the silence there, whatever the block size.
        const auto rampEndsHere = level.isSmoothing() && isApproximatelyEqual (level.getTargetValue(), 0.0f)
                                  && level.getRemainingSteps() < numSamples;
        silentLevelSamples[index] = rampEndsHere ? numSamples - level.getRemainingSteps() : 0;
        branchAsleep[index] = false;
        return numSamples;
    }

    if (branchAsleep[index])
        return 0;

    // It falls asleep on the same sample whatever the block size, so that waking finds the
    // same state.
    const auto untilSleep = (juce::int64) (branchSleepAfterSeconds * sampleRate) - silentLevelSamples[index];

    if (untilSleep <= 0)
    {
        putBranchToSleep (index);
        return 0;
    }

    const auto toProcess = (int) juce::jmin ((juce::int64) numSamples, untilSleep);
    silentLevelSamples[index] += toProcess;
    return toProcess;
}

void OrynEngine::putBranchToSleep (size_t index) noexcept
{
    // Not heard for long enough: what the loop holds would only be heard after a fade in from
    // silence, so it is dropped, and the branch starts afresh on waking.
    branches[index]->reset();
    branchAsleep[index] = true;
}
