#include "ReverbTank.h"

#include "StereoFilterCascade.h"

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_TANK_SSE2 1
#else
    #define ORYN_TANK_SSE2 0
#endif

namespace
{
constexpr float sizeToFactorScale = 0.99f;
constexpr float sizeToFactorOffset = 0.01f;
} // namespace

float ReverbTank::sizeFactorFor (float size) noexcept
{
    return size * sizeToFactorScale + sizeToFactorOffset;
}

void ReverbTank::prepare (double newSampleRate)
{
    // Rates outside what any host runs at are ignored rather than sizing absurd memories.
    if (! (newSampleRate > 0.0 && newSampleRate <= maximumSampleRate))
        return;

    feedbackState = {};

    sampleRate = (float) newSampleRate;
    scale = newSampleRate / referenceSampleRate;

    for (int side = 0; side < numSides; ++side)
    {
        const auto& lengths = side == leftSide ? leftLengths : rightLengths;

        for (int stage = 0; stage < numStages; ++stage)
            sections[(size_t) side][(size_t) stage].prepare ((int) std::ceil (scale * (double) lengths[(size_t) stage]));
    }

    sectionsHaveMemory = true;

    for (const auto& side : sections)
        for (const auto& section : side)
            sectionsHaveMemory = sectionsHaveMemory && section.getCapacity() > 0;

    updateDelays();
    updateCoefficients();

    const auto rampSteps = (int) (newSampleRate * rampSeconds);

    for (auto* smoother : { &feedbackSmoother, &sizeSmoother, &widthSmoother, &diffusionSmoother, &highCutSmoother, &lowCutSmoother })
        smoother->reset (rampSteps);

    designLowPasses (highCutSmoother.getTargetValue());
    designHighPasses (lowCutSmoother.getTargetValue());

    const auto newSizeFactor = sizeFactorFor (sizeSmoother.getTargetValue());

    if (newSizeFactor != sizeFactor)
    {
        sizeFactor = juce::jlimit (0.0f, 1.0f, newSizeFactor);
        updateDelays();
    }

    loopGain = feedbackSmoother.getTargetValue();

    reset();
}

void ReverbTank::reset() noexcept
{
    for (auto& side : sections)
        for (auto& section : side)
            section.reset();

    for (auto& filter : lowPasses)
        filter.reset();

    for (auto& filter : highPasses)
        filter.reset();

    feedbackState = {};
}

void ReverbTank::setFeedbackTarget (float feedback) noexcept
{
    feedbackSmoother.setTargetValue (feedback);
}

void ReverbTank::setSizeTarget (float size) noexcept
{
    sizeSmoother.setTargetValue (size);
}

void ReverbTank::setDiffusionTarget (float diffusion) noexcept
{
    diffusionSmoother.setTargetValue (diffusion);
}

void ReverbTank::setWidthTarget (float width) noexcept
{
    widthSmoother.setTargetValue (width);
}

void ReverbTank::setHighCutTarget (float frequencyHz) noexcept
{
    highCutSmoother.setTargetValue (frequencyHz);
}

void ReverbTank::setLowCutTarget (float frequencyHz) noexcept
{
    lowCutSmoother.setTargetValue (frequencyHz);
}

void ReverbTank::updateDelays() noexcept
{
    const auto lengthScale = (float) scale * sizeFactor;

    if (sectionsHaveMemory)
    {
        // The common case, and the one a size ramp repeats at every sample.
        for (size_t stage = 0; stage < (size_t) numStages; ++stage)
        {
            sections[(size_t) leftSide][stage].setDelayWithMemory (lengthsAsFloat[(size_t) leftSide][stage] * lengthScale);
            sections[(size_t) rightSide][stage].setDelayWithMemory (lengthsAsFloat[(size_t) rightSide][stage] * lengthScale);
        }

        return;
    }

    for (size_t side = 0; side < (size_t) numSides; ++side)
        // The sections hold their delays within 1 ... capacity themselves.
        for (size_t stage = 0; stage < (size_t) numStages; ++stage)
            sections[side][stage].setDelay (lengthsAsFloat[side][stage] * lengthScale);
}

void ReverbTank::updateCoefficients() noexcept
{
    for (auto& side : sections)
    {
        side[0].setCoefficient (firstStageCoefficient);

        for (int stage = 1; stage < numStages; ++stage)
        {
            const auto magnitude = storedDiffusion * diffusionCoefficientScale;
            side[(size_t) stage].setCoefficient (juce::jlimit (-1.0f, 1.0f, stage % 2 == 0 ? magnitude : -magnitude));
        }
    }
}

void ReverbTank::updateDiffusionMix (float diffusion) noexcept
{
    lastMixDiffusion = diffusion;
    firstStageMixGain = 1.0f - diffusion;
    mixNormalisation = 1.0f / (2.0f - diffusion);
}

Biquad::Coefficients ReverbTank::designFor (float frequencyHz, bool lowPass) const noexcept
{
    return lowPass ? Biquad::makeLowPass ((double) sampleRate, (double) frequencyHz, Biquad::butterworthInverseQ)
                   : Biquad::makeHighPass ((double) sampleRate, (double) frequencyHz, Biquad::butterworthInverseQ);
}

void ReverbTank::designLowPasses (float frequencyHz) noexcept
{
    lowPassRamp = {};

    for (auto& filter : lowPasses)
        filter.setCoefficients (designFor (frequencyHz, true));
}

void ReverbTank::designHighPasses (float frequencyHz) noexcept
{
    highPassRamp = {};

    for (auto& filter : highPasses)
        filter.setCoefficients (designFor (frequencyHz, false));
}

void ReverbTank::setFilters (bool lowPass, const Biquad::Coefficients& design) noexcept
{
    for (auto& filter : lowPass ? lowPasses : highPasses)
        filter.setCoefficientsWhileProcessing (design);
}

void ReverbTank::anchor (const LinearSmoother& cutoff, FilterRamp& ramp) const noexcept
{
    // The cutoff moves by one fixed step per sample until it reaches its target.
    const auto from = (double) cutoff.getCurrentValue();
    auto probe = cutoff;
    const auto step = (double) probe.getNextValue() - from;
    const auto rate = (double) sampleRate;

    ramp.target = cutoff.getTargetValue();
    ramp.exact = ! (Biquad::isWithinDesignRange (rate, from) && Biquad::isWithinDesignRange (rate, (double) ramp.target));

    if (! ramp.exact)
    {
        ramp.tangent = std::tan (Biquad::pi * from / rate);
        ramp.tangentOfStep = std::tan (Biquad::pi * step / rate);
    }
}

void ReverbTank::advance (FilterRamp& ramp, LinearSmoother& cutoff, bool lowPass) noexcept
{
    // A ramp starts, or a new target turns it: start from an exact tangent.
    if (! ramp.active || cutoff.getTargetValue() != ramp.target)
    {
        anchor (cutoff, ramp);
        ramp.active = true;
    }

    const auto frequency = cutoff.getNextValue();

    // The last sample of a ramp lands exactly on the target's own design.
    if (ramp.exact || ! cutoff.isSmoothing())
    {
        setFilters (lowPass, designFor (frequency, lowPass));
        ramp.active = cutoff.isSmoothing();
        return;
    }

    ramp.tangent = (ramp.tangent + ramp.tangentOfStep) / (1.0 - ramp.tangent * ramp.tangentOfStep);
    setFilters (lowPass, lowPass ? Biquad::makeLowPassFromTangent (ramp.tangent, Biquad::butterworthInverseQ)
                                 : Biquad::makeHighPassFromTangent (ramp.tangent, Biquad::butterworthInverseQ));
}

inline void ReverbTank::takeDiffusion (float diffusion) noexcept
{
    if (diffusion != storedDiffusion)
    {
        storedDiffusion = juce::jlimit (0.0f, 1.0f, diffusion);
        updateCoefficients();
    }

    if (diffusion != lastMixDiffusion)
        updateDiffusionMix (diffusion);
}

void ReverbTank::processSample (float& left, float& right) noexcept
{
    if (highCutSmoother.isSmoothing())
        advance (lowPassRamp, highCutSmoother, true);

    if (lowCutSmoother.isSmoothing())
        advance (highPassRamp, lowCutSmoother, false);

    if (feedbackSmoother.isSmoothing() || sizeSmoother.isSmoothing())
    {
        const auto newSizeFactor = sizeFactorFor (sizeSmoother.getNextValue());

        if (newSizeFactor != sizeFactor)
        {
            sizeFactor = juce::jlimit (0.0f, 1.0f, newSizeFactor);
            updateDelays();
        }

        loopGain = feedbackSmoother.getNextValue();
    }

    takeDiffusion (diffusionSmoother.getNextValue());

    // The feedback crosses sides.
    const auto inLeft = left + loopGain * feedbackState[rightSide];
    const auto inRight = right + loopGain * feedbackState[leftSide];

    auto& leftChain = sections[leftSide];
    auto& rightChain = sections[rightSide];

    const auto firstLeft = leftChain[0].processSample (inLeft);
    const auto firstRight = rightChain[0].processSample (inRight);

    auto chainLeft = inLeft;
    auto chainRight = inRight;

    for (int stage = 1; stage < numStages; ++stage)
    {
        chainLeft = leftChain[(size_t) stage].processSample (chainLeft);
        chainRight = rightChain[(size_t) stage].processSample (chainRight);

        if (stage % 2 == 1)
        {
            chainLeft = -chainLeft;
            chainRight = -chainRight;
        }
    }

    const auto filteredLeft = lowPasses[leftSide].processSample (highPasses[leftSide].processSample (chainLeft));
    const auto filteredRight = lowPasses[rightSide].processSample (highPasses[rightSide].processSample (chainRight));

    feedbackState[leftSide] = filteredLeft;
    feedbackState[rightSide] = filteredRight;

    const auto mixedLeft = (firstLeft * firstStageMixGain + filteredLeft) * mixNormalisation;
    const auto mixedRight = (firstRight * firstStageMixGain + filteredRight) * mixNormalisation;

    const auto crossFeed = 1.0f - widthSmoother.getNextValue();
    left = mixedLeft + crossFeed * mixedRight;
    right = mixedRight + crossFeed * mixedLeft;
}

bool ReverbTank::isStationary() const noexcept
{
    for (const auto* smoother : { &feedbackSmoother, &sizeSmoother, &diffusionSmoother, &widthSmoother, &highCutSmoother, &lowCutSmoother })
        if (smoother->isSmoothing())
            return false;

    return true;
}

bool ReverbTank::isOpen() const noexcept
{
    // The open loop still adds 0 x the last output to every input. That is the input itself
    // unless the last output is not finite. It can turn a zero input of either sign into +0,
    // which changes nothing either: the first two sections' coefficients are never positive,
    // and x - c d with c <= 0 and d = +0 gives +0 for both zeros, so no -0 ever reaches their
    // memories and no d is ever -0.
    return loopGain == 0.0f && std::isfinite (feedbackState[leftSide]) && std::isfinite (feedbackState[rightSide]);
}

void ReverbTank::recirculateChunk (float* left, float* right, int numSamples) noexcept
{
    // processSample with the settings held: the same steps in the same order.
    takeDiffusion (diffusionSmoother.getTargetValue());
    const auto crossFeed = 1.0f - widthSmoother.getTargetValue();
    const auto gain = loopGain;
    const auto firstGain = firstStageMixGain;
    const auto normalisation = mixNormalisation;
    auto& leftChain = sections[leftSide];
    auto& rightChain = sections[rightSide];
    auto feedbackLeft = feedbackState[leftSide];
    auto feedbackRight = feedbackState[rightSide];

    StereoFilterCascade filters (StereoFilterCascade::Use::samples, highPasses[leftSide], highPasses[rightSide], lowPasses[leftSide], lowPasses[rightSide]);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto inLeft = left[i] + gain * feedbackRight;
        const auto inRight = right[i] + gain * feedbackLeft;

        const auto firstLeft = leftChain[0].processSampleWithMemory (inLeft);
        const auto firstRight = rightChain[0].processSampleWithMemory (inRight);

        auto chainLeft = inLeft;
        auto chainRight = inRight;

        // The chain spelled out, every odd stage negated: no loop to count, no test per stage.
        const auto stage = [&] (size_t index, bool negate) noexcept
        {
            chainLeft = leftChain[index].processSampleWithMemory (chainLeft);
            chainRight = rightChain[index].processSampleWithMemory (chainRight);

            if (negate)
            {
                chainLeft = -chainLeft;
                chainRight = -chainRight;
            }
        };

        static_assert (numStages == 7);
        stage (1, true);
        stage (2, false);
        stage (3, true);
        stage (4, false);
        stage (5, true);
        stage (6, false);

        filters.processSample (chainLeft, chainRight);
        feedbackLeft = chainLeft;
        feedbackRight = chainRight;

        const auto mixedLeft = (firstLeft * firstGain + chainLeft) * normalisation;
        const auto mixedRight = (firstRight * firstGain + chainRight) * normalisation;
        left[i] = mixedLeft + crossFeed * mixedRight;
        right[i] = mixedRight + crossFeed * mixedLeft;
    }

    feedbackState[leftSide] = feedbackLeft;
    feedbackState[rightSide] = feedbackRight;
}

void ReverbTank::diffuseChunk (float* left, float* right, int numSamples) noexcept
{
    // The smoothers stand still, so every sample would take their targets.
    takeDiffusion (diffusionSmoother.getTargetValue());
    const auto crossFeed = 1.0f - widthSmoother.getTargetValue();

    std::array<std::array<float, chunkSize>, numSides> first, chain;

    for (int side = 0; side < numSides; ++side)
    {
        const auto* input = side == leftSide ? left : right;
        auto& sideChain = sections[(size_t) side];
        auto* firstStage = first[(size_t) side].data();
        auto* chained = chain[(size_t) side].data();

        std::copy (input, input + numSamples, firstStage);
        std::copy (input, input + numSamples, chained);

        sideChain[0].processBlock (firstStage, numSamples);

        for (int stage = 1; stage < numStages; ++stage)
            sideChain[(size_t) stage].processBlock (chained, numSamples, stage % 2 == 1);
    }

    auto* chainLeft = chain[leftSide].data();
    auto* chainRight = chain[rightSide].data();
    StereoFilterCascade (StereoFilterCascade::Use::blocks, highPasses[leftSide], highPasses[rightSide], lowPasses[leftSide], lowPasses[rightSide])
        .processBlock (chainLeft, chainRight, numSamples);
    feedbackState[leftSide] = chainLeft[numSamples - 1];
    feedbackState[rightSide] = chainRight[numSamples - 1];

    const auto gain = firstStageMixGain;
    const auto normalisation = mixNormalisation;
    const auto* firstLeft = first[leftSide].data();
    const auto* firstRight = first[rightSide].data();
    int i = 0;

#if ORYN_TANK_SSE2
    // The mix below, four samples at a time.
    const auto gains = _mm_set1_ps (gain);
    const auto normalisations = _mm_set1_ps (normalisation);
    const auto crossFeeds = _mm_set1_ps (crossFeed);

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto mixedLeft = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_loadu_ps (firstLeft + i), gains), _mm_loadu_ps (chainLeft + i)), normalisations);
        const auto mixedRight = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_loadu_ps (firstRight + i), gains), _mm_loadu_ps (chainRight + i)), normalisations);
        _mm_storeu_ps (left + i, _mm_add_ps (mixedLeft, _mm_mul_ps (crossFeeds, mixedRight)));
        _mm_storeu_ps (right + i, _mm_add_ps (mixedRight, _mm_mul_ps (crossFeeds, mixedLeft)));
    }
#endif

    for (; i < numSamples; ++i)
    {
        const auto mixedLeft = (firstLeft[i] * gain + chainLeft[i]) * normalisation;
        const auto mixedRight = (firstRight[i] * gain + chainRight[i]) * normalisation;
        left[i] = mixedLeft + crossFeed * mixedRight;
        right[i] = mixedRight + crossFeed * mixedLeft;
    }
}

void ReverbTank::processBlock (float* left, float* right, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        const auto length = juce::jmin (chunkSize, numSamples - done);
        auto* chunkLeft = left + done;
        auto* chunkRight = right + done;

        const auto stationary = isStationary();

        if (stationary && isOpen())
        {
            diffuseChunk (chunkLeft, chunkRight, length);
        }
        else if (stationary && sectionsHaveMemory)
        {
            recirculateChunk (chunkLeft, chunkRight, length);
        }
        else
        {
            for (int i = 0; i < length; ++i)
                processSample (chunkLeft[i], chunkRight[i]);
        }

        done += length;
    }
}
