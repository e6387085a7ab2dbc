/*
 * Runs a stereo reverb. Each side feeds its input, plus the other side's filtered output times the
 * loop gain, through a short first all-pass section in parallel with six chained sections, then a
 * high-pass and low-pass pair. It mixes the first section with the filtered chain before a width
 * cross-feed. Setters only move smoother targets; processSample steps the smoothers once per
 * sample, and processBlock reaches the same results through processChunk's faster paths when
 * settings hold or ramp in a way that can be planned. prepare must run first, since it sizes
 * section memory from the rate. Sections, loop filters, feedbackState, sizeFactor, loopGain and
 * the diffusion mix gains are shared by every path, and each path leaves them as processSample
 * would.
 */
#include "ReverbTank.h"

#include "StereoFilterCascade.h"

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    // MSVC does not define __SSE2__, but every x64 target has SSE2, so _M_X64 turns on the vector
    // mix in diffuseChunk as well.
    #define ORYN_TANK_SSE2 1
#else
    #define ORYN_TANK_SSE2 0
#endif

namespace
{
// Size maps linearly onto the delay factor: size 0 gives 0.01, size 0.5 gives 0.505 and size 1
// gives 1.0.
constexpr float sizeToFactorScale = 0.99f;
constexpr float sizeToFactorOffset = 0.01f;
} // namespace

// Gives at least 0.01 for any non-negative size, so delays never shrink to nothing. Callers still
// clamp the result to 0 ... 1, because setSizeTarget does not limit the size.
inline float ReverbTank::sizeFactorFor (float size) noexcept
{
    return size * sizeToFactorScale + sizeToFactorOffset;
}

// A NaN rate fails the comparison as well. A rejected rate returns before anything changes, so the
// tank keeps its earlier memories and settings.
void ReverbTank::prepare (double newSampleRate)
{
    // Rates outside what any host runs at are ignored rather than sizing absurd memories.
    if (! (newSampleRate > 0.0 && newSampleRate <= maximumSampleRate))
        return;

    feedbackState = {};

    lowPassRamp.prepare ((float) newSampleRate);
    highPassRamp.prepare ((float) newSampleRate);
    // Delays scale with the rate against 44.1 kHz: at 96 kHz scale is about 2.177, so every
    // section covers the same time.
    scale = newSampleRate / referenceSampleRate;

    for (int side = 0; side < numSides; ++side)
    {
        const auto& lengths = side == leftSide ? leftLengths : rightLengths;

        // Each section asks for the ceiling of its scaled length, which is enough for size factor
        // 1. At 48 kHz the left 5683 section asks for ceil (6185.6) = 6186.
        for (int stage = 0; stage < numStages; ++stage)
            sections[(size_t) side][(size_t) stage].prepare ((int) std::ceil (scale * (double) lengths[(size_t) stage]));
    }

    // This is set only if each of the fourteen sections reports capacity. Otherwise updateDelays
    // takes setDelay, and processChunk never plans ramps or recirculates by stretches.
    sectionsHaveMemory = true;

    for (const auto& side : sections)
        for (const auto& section : side)
            sectionsHaveMemory = sectionsHaveMemory && section.getCapacity() > 0;

    // Delays use the previous size factor first. Coefficients come from the stored diffusion,
    // which prepare leaves as it was.
    updateDelays();
    updateCoefficients();

    // At 48 kHz this gives 480 steps, handed to every smoother.
    const auto rampSteps = (int) (newSampleRate * rampSeconds);

    for (auto* smoother : { &feedbackSmoother, &sizeSmoother, &widthSmoother, &diffusionSmoother, &highCutSmoother, &lowCutSmoother })
        smoother->reset (rampSteps);

    // The names cross over: the high-cut setting drives the loop low-passes and the low-cut
    // setting drives the high-passes. Both pairs are designed straight at the targets.
    designLowPasses (highCutSmoother.getTargetValue());
    designHighPasses (lowCutSmoother.getTargetValue());

    // The size factor jumps to its target as well, and the delays are set again only if that
    // changes it.
    const auto newSizeFactor = sizeFactorFor (sizeSmoother.getTargetValue());

    if (newSizeFactor != sizeFactor)
    {
        sizeFactor = juce::jlimit (0.0f, 1.0f, newSizeFactor);
        updateDelays();
    }

    loopGain = feedbackSmoother.getTargetValue();

    // State is cleared last, after every delay, coefficient and filter design is in place.
    reset();
}

// Clears signal state only; smoothers, delays, coefficients and filter designs stay as they are.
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

// Each setter only moves a smoother's target, and the tank follows from the next processed sample.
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

// Each delay is its base length times the rate scale times the size factor. At 48 kHz and size
// factor 0.5, the left 5683 section gets 5683 x 1.0884 x 0.5, about 3092.8 samples.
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

// The first sections keep -0.7 whatever the diffusion. The chained ones alternate in sign from
// diffusion x 0.7, so diffusion 0.5 gives -0.35 at stage 1, +0.35 at stage 2 and so on.
// storedDiffusion is clamped to 0 ... 1, so the magnitude stays at most 0.7.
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

// At o = 0 the mix is the plain average of the first section and the filtered chain; at o = 1 it
// is the chain alone. At o = 0.5, a = f = 1 gives 1.5 / 1.5 = 1.
void ReverbTank::updateDiffusionMix (float diffusion) noexcept
{
    lastMixDiffusion = diffusion;
    firstStageMixGain = 1.0f - diffusion;
    mixNormalisation = 1.0f / (2.0f - diffusion);
}

// Both sides get the same design after the ramp is reset. Only prepare calls this; while
// processing, the filters move through setFilters.
void ReverbTank::designLowPasses (float frequencyHz) noexcept
{
    lowPassRamp.reset();

    for (auto& filter : lowPasses)
        filter.setCoefficients (lowPassRamp.designFor (frequencyHz));
}

void ReverbTank::designHighPasses (float frequencyHz) noexcept
{
    highPassRamp.reset();

    for (auto& filter : highPasses)
        filter.setCoefficients (highPassRamp.designFor (frequencyHz));
}

// Applies one design to both sides of the chosen pair, through setCoefficientsWhileProcessing
// rather than the setCoefficients call the design methods use.
void ReverbTank::setFilters (bool lowPass, const Biquad::Coefficients& design) noexcept
{
    for (auto& filter : lowPass ? lowPasses : highPasses)
        filter.setCoefficientsWhileProcessing (design);
}

// Steps both smoothers whenever either one ramps, so they advance together. Returns true only when
// the clamped size factor changed, which is when the caller must run updateDelays; the loop gain
// is simply taken.
inline bool ReverbTank::stepSizeAndFeedback() noexcept
{
    auto sizeChanged = false;

    if (feedbackSmoother.isSmoothing() || sizeSmoother.isSmoothing())
    {
        const auto newSizeFactor = sizeFactorFor (sizeSmoother.getNextValue());

        if (newSizeFactor != sizeFactor)
        {
            sizeFactor = juce::jlimit (0.0f, 1.0f, newSizeFactor);
            sizeChanged = true;
        }

        loopGain = feedbackSmoother.getNextValue();
    }

    return sizeChanged;
}

// Coefficients follow the clamped stored value, and the mix gains follow the raw one. Each is
// recomputed only when its input differs, so a held diffusion costs just two comparisons per
// sample.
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

// This is the reference path every faster one must match. Filter designs, size, feedback and
// diffusion are stepped before the signal, so this sample already uses the new settings; width
// steps at the end.
void ReverbTank::processSample (float& left, float& right) noexcept
{
    if (highCutSmoother.isSmoothing())
        setFilters (true, lowPassRamp.next (highCutSmoother));

    if (lowCutSmoother.isSmoothing())
        setFilters (false, highPassRamp.next (lowCutSmoother));

    if (stepSizeAndFeedback())
        updateDelays();

    takeDiffusion (diffusionSmoother.getNextValue());

    // The feedback crosses sides.
    const auto inLeft = left + loopGain * feedbackState[rightSide];
    const auto inRight = right + loopGain * feedbackState[leftSide];

    auto& leftChain = sections[leftSide];
    auto& rightChain = sections[rightSide];

    // The first section runs on the loop input in parallel with the chain. Its output only enters
    // the mix and never the feedback.
    const auto firstLeft = leftChain[0].processSample (inLeft);
    const auto firstRight = rightChain[0].processSample (inRight);

    // The chained sections start from the same loop input, not from the first section's output.
    auto chainLeft = inLeft;
    auto chainRight = inRight;

    for (int stage = 1; stage < numStages; ++stage)
    {
        chainLeft = leftChain[(size_t) stage].processSample (chainLeft);
        chainRight = rightChain[(size_t) stage].processSample (chainRight);

        // Stages 1, 3 and 5 are negated after running, matching the flag the block paths pass.
        if (stage % 2 == 1)
        {
            chainLeft = -chainLeft;
            chainRight = -chainRight;
        }
    }

    // High-pass first, then low-pass. The result is both the next sample's feedback and this
    // sample's chain term in the mix.
    const auto filteredLeft = lowPasses[leftSide].processSample (highPasses[leftSide].processSample (chainLeft));
    const auto filteredRight = lowPasses[rightSide].processSample (highPasses[rightSide].processSample (chainRight));

    feedbackState[leftSide] = filteredLeft;
    feedbackState[rightSide] = filteredRight;

    const auto mixedLeft = (firstLeft * firstStageMixGain + filteredLeft) * mixNormalisation;
    const auto mixedRight = (firstRight * firstStageMixGain + filteredRight) * mixNormalisation;

    // Width 1 gives no cross-feed. Width 0 gives crossFeed 1, so both sides output mixedLeft +
    // mixedRight.
    const auto crossFeed = 1.0f - widthSmoother.getNextValue();
    left = mixedLeft + crossFeed * mixedRight;
    right = mixedRight + crossFeed * mixedLeft;
}

// Only when none of the six smoothers is ramping may processChunk hold every setting at its target
// for a whole chunk.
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

// Used while nothing ramps and the loop is closed. Each sample needs the previous output, so it
// stays sample by sample, but it reads the settings once and runs the long sections through
// stretches.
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
    // Feedback lives in locals through the chunk and is written back at the end, so feedbackState
    // is stale until then.
    auto feedbackLeft = feedbackState[leftSide];
    auto feedbackRight = feedbackState[rightSide];

    StereoFilterCascade filters (StereoFilterCascade::Use::samples, highPasses[leftSide], highPasses[rightSide], lowPasses[leftSide], lowPasses[rightSide]);

    // One sample, with runStage (side, stage, x) running the chained sections.
    const auto oneSample = [&] (int i, auto&& runStage) noexcept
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
            chainLeft = runStage ((size_t) leftSide, index, chainLeft);
            chainRight = runStage ((size_t) rightSide, index, chainRight);

            if (negate)
            {
                chainLeft = -chainLeft;
                chainRight = -chainRight;
            }
        };

        // The six stage calls below must match numStages; this stops a changed count from
        // compiling until they do.
        static_assert (numStages == 7);
        stage (1, true);
        stage (2, false);
        stage (3, true);
        stage (4, false);
        stage (5, true);
        stage (6, false);

        // The cascade leaves the filtered values in chainLeft and chainRight, which become the
        // next sample's feedback.
        filters.processSample (chainLeft, chainRight);
        feedbackLeft = chainLeft;
        feedbackRight = chainRight;

        const auto mixedLeft = (firstLeft * firstGain + chainLeft) * normalisation;
        const auto mixedRight = (firstRight * firstGain + chainRight) * normalisation;
        left[i] = mixedLeft + crossFeed * mixedRight;
        right[i] = mixedRight + crossFeed * mixedLeft;
    };

    // The long chained sections wrap only every few hundred samples or more: between their
    // wraps they run on plain pointers. The short first sections keep their wrap tests.
    constexpr size_t chained = numStages - 1;
    // There is one stretch per chained section, at index side x 6 + stage - 1, so the right side's
    // stage 3 sits at 8.
    std::array<AllPassFilter::Stretch, numSides * chained> stretches;

    // Each pass runs as many samples as every chained section can take before a wrap. With 256
    // samples left and reaches of 300, 40 and more, 40 samples run through the stretches.
    for (int i = 0; i < numSamples;)
    {
        auto length = numSamples - i;

        for (size_t side = 0; side < (size_t) numSides; ++side)
            for (size_t stage = 1; stage < (size_t) numStages; ++stage)
            {
                int reach = 0;
                stretches[side * chained + stage - 1] = sections[side][stage].beginStretch (reach);
                length = juce::jmin (length, reach);
            }

        // A zero reach from any section leaves no common stretch. One sample goes through the
        // wrapping calls, and the stretches are begun afresh.
        if (length == 0)
        {
            oneSample (i++, [&] (size_t side, size_t stage, float x) noexcept
                       { return sections[side][stage].processSampleWithMemory (x); });
            continue;
        }

        for (int j = 0; j < length; ++j)
            oneSample (i + j, [&] (size_t side, size_t stage, float x) noexcept
                       { return stretches[side * chained + stage - 1].processSample (j, x); });

        // Each section is told how many samples its stretch ran before the next beginStretch.
        for (size_t side = 0; side < (size_t) numSides; ++side)
            for (size_t stage = 1; stage < (size_t) numStages; ++stage)
                sections[side][stage].endStretch (length);

        i += length;
    }

    feedbackState[leftSide] = feedbackLeft;
    feedbackState[rightSide] = feedbackRight;
}

// Used only while nothing ramps and the loop is open, so no input depends on an output and each
// section can run across the whole chunk at once. numSamples must be 1 ... chunkSize: the buffers
// hold chunkSize samples, and the feedback reads the last one.
void ReverbTank::diffuseChunk (float* left, float* right, int numSamples) noexcept
{
    // The smoothers stand still, so every sample would take their targets.
    takeDiffusion (diffusionSmoother.getTargetValue());
    const auto crossFeed = 1.0f - widthSmoother.getTargetValue();

    // Per side, these hold the first section's output and the chained output, both starting as
    // copies of the input.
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

        // Odd stages pass true to be negated, as processSample does.
        for (int stage = 1; stage < numStages; ++stage)
            sideChain[(size_t) stage].processBlock (chained, numSamples, stage % 2 == 1);
    }

    auto* chainLeft = chain[leftSide].data();
    auto* chainRight = chain[rightSide].data();
    StereoFilterCascade (StereoFilterCascade::Use::blocks, highPasses[leftSide], highPasses[rightSide], lowPasses[leftSide], lowPasses[rightSide])
        .processBlock (chainLeft, chainRight, numSamples);
    // The last filtered sample is what processSample would have left as feedback.
    feedbackState[leftSide] = chainLeft[numSamples - 1];
    feedbackState[rightSide] = chainRight[numSamples - 1];

    const auto gain = firstStageMixGain;
    const auto normalisation = mixNormalisation;
    const auto* firstLeft = first[leftSide].data();
    const auto* firstRight = first[rightSide].data();
    // The index is shared by both loops: with 255 samples the vector loop covers 0 ... 251 and the
    // scalar tail 252 ... 254.
    int i = 0;

#if ORYN_TANK_SSE2
    // The mix below, four samples at a time.
    const auto gains = _mm_set1_ps (gain);
    const auto normalisations = _mm_set1_ps (normalisation);
    const auto crossFeeds = _mm_set1_ps (crossFeed);

    // Each lane does the same operations in the same order as the scalar loop below.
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

bool ReverbTank::canPlanRamps() const noexcept
{
    // A diffusion ramp changes every section's coefficient at every sample: it stays on the
    // per-sample path, as do sections without memory.
    return sectionsHaveMemory && ! diffusionSmoother.isSmoothing();
}

// Called only while the cutoff is smoothing, so sample 0 always takes ramp.next and designs[i - 1]
// is read only from i = 1 on.
void ReverbTank::planDesigns (CutoffRamp& ramp, LinearSmoother& cutoff, Biquad::Coefficients* designs, size_t numSamples) noexcept
{
    // Once the ramp ends, the last design holds.
    for (size_t i = 0; i < numSamples; ++i)
        designs[i] = cutoff.isSmoothing() ? ramp.next (cutoff) : designs[i - 1];
}

// Works out every sample's filter designs, delay scales, loop gains and cross-feeds for a stretch
// of up to TankRampPlan::maximumLength, stepping each smoother as processSample would. It then
// leaves sizeFactor, loopGain, the delays and the filters as they would be after the last sample.
// Diffusion holds here, so it is taken once.
void ReverbTank::planRamp (int numSamples) noexcept
{
    auto& plan = rampPlan;
    plan.length = numSamples;
    plan.lowPassMoves = highCutSmoother.isSmoothing();
    plan.highPassMoves = lowCutSmoother.isSmoothing();
    const auto rateScale = (float) scale;
    auto sizeChanged = false;

    takeDiffusion (diffusionSmoother.getTargetValue());

    // processSample's steps, sample by sample, without re-deriving the delays each time. The
    // smoothers do not depend on each other, so each takes its own pass.
    const auto n = (size_t) numSamples;

    if (plan.lowPassMoves)
        planDesigns (lowPassRamp, highCutSmoother, plan.lowPassDesigns.data(), n);

    if (plan.highPassMoves)
        planDesigns (highPassRamp, lowCutSmoother, plan.highPassDesigns.data(), n);

    if (feedbackSmoother.isSmoothing() || sizeSmoother.isSmoothing())
    {
        // stepSizeAndFeedback at every sample, in two passes. A smoother that is not ramping
        // gives its target, which a finished ramp also holds; and the size factor it leaves is
        // always the clamped f, whether f changed or not.
        for (size_t i = 0; i < n; ++i)
            plan.lengthScales[i] = sizeSmoother.getNextValue();

        // The raw sizes become the rate scale times the clamped size factor: at 48 kHz, size 0.5
        // gives 1.0884 x 0.505, about 0.5497.
        for (size_t i = 0; i < n; ++i)
        {
            sizeFactor = juce::jlimit (0.0f, 1.0f, sizeFactorFor (plan.lengthScales[i]));
            plan.lengthScales[i] = rateScale * sizeFactor;
        }

        for (size_t i = 0; i < n; ++i)
            plan.loopGains[i] = feedbackSmoother.getNextValue();

        // The last planned gain stays as the loop gain. sizeChanged is set regardless, so
        // updateDelays runs once, at the last sample's factor.
        loopGain = plan.loopGains[n - 1];
        sizeChanged = true;
    }
    else
    {
        std::fill_n (plan.lengthScales.begin(), n, rateScale * sizeFactor);
        std::fill_n (plan.loopGains.begin(), n, loopGain);
    }

    if (widthSmoother.isSmoothing())
        for (size_t i = 0; i < n; ++i)
            plan.crossFeeds[i] = 1.0f - widthSmoother.getNextValue();
    else
        std::fill_n (plan.crossFeeds.begin(), n, 1.0f - widthSmoother.getTargetValue());

    // The sections and filters end where the last sample leaves them.
    if (sizeChanged)
        updateDelays();

    // Within the stretch, filterPlanned sets each sample's design; afterwards the pairs hold the
    // last one.
    if (plan.lowPassMoves)
        setFilters (true, plan.lowPassDesigns[(size_t) numSamples - 1]);

    if (plan.highPassMoves)
        setFilters (false, plan.highPassDesigns[(size_t) numSamples - 1]);
}

namespace
{
/** The loop filters of one sample of a planned stretch. */
inline void filterPlanned (StereoFilterCascade& filters, const TankRampPlan& plan, size_t i, float& left, float& right) noexcept
{
    // Only moving pairs take a new design; a held pair keeps what it had.
    if (plan.highPassMoves)
        filters.setHighPassDesign (plan.highPassDesigns[i]);

    if (plan.lowPassMoves)
        filters.setLowPassDesign (plan.lowPassDesigns[i]);

    filters.processSample (left, right);
}
} // namespace

// The open-loop ramp: with every planned gain zero, each section runs over the whole stretch at
// its per-sample delay scales. Only the filters go sample by sample, because their designs move.
void ReverbTank::diffuseRamp (float* left, float* right) noexcept
{
    const auto& plan = rampPlan;
    const auto n = plan.length;
    std::array<std::array<float, TankRampPlan::maximumLength>, numSides> first, chain;

    for (size_t side = 0; side < (size_t) numSides; ++side)
    {
        const auto* input = side == leftSide ? left : right;
        auto& sideChain = sections[side];
        const auto& lengths = lengthsAsFloat[side];
        const auto* scales = plan.lengthScales.data();

        std::copy (input, input + n, first[side].data());
        std::copy (input, input + n, chain[side].data());

        // processBlockScaled takes the base length and the per-sample scales, and the first
        // section is never negated.
        sideChain[0].processBlockScaled (first[side].data(), n, lengths[0], scales, false);

        for (size_t stage = 1; stage < (size_t) numStages; ++stage)
            sideChain[stage].processBlockScaled (chain[side].data(), n, lengths[stage], scales, stage % 2 == 1);
    }

    {
        StereoFilterCascade filters (StereoFilterCascade::Use::samples, highPasses[leftSide], highPasses[rightSide], lowPasses[leftSide], lowPasses[rightSide]);

        for (size_t i = 0; i < (size_t) n; ++i)
            filterPlanned (filters, plan, i, chain[leftSide][i], chain[rightSide][i]);
    }

    feedbackState[leftSide] = chain[leftSide][(size_t) n - 1];
    feedbackState[rightSide] = chain[rightSide][(size_t) n - 1];

    for (size_t i = 0; i < (size_t) n; ++i)
    {
        const auto mixedLeft = (first[leftSide][i] * firstStageMixGain + chain[leftSide][i]) * mixNormalisation;
        const auto mixedRight = (first[rightSide][i] * firstStageMixGain + chain[rightSide][i]) * mixNormalisation;
        left[i] = mixedLeft + plan.crossFeeds[i] * mixedRight;
        right[i] = mixedRight + plan.crossFeeds[i] * mixedLeft;
    }
}

// The closed-loop ramp first derives every section's offset and fraction for each planned sample.
// It then runs the samples one at a time as processSample does, each with its own gain, filter
// designs and cross-feed.
void ReverbTank::recirculateRamp (float* left, float* right) noexcept
{
    // recirculateChunk with the planned settings of each sample.
    auto& plan = rampPlan;

    for (size_t side = 0; side < (size_t) numSides; ++side)
        for (size_t stage = 0; stage < (size_t) numStages; ++stage)
        {
            // Plan slots run left then right, so the right side's stage 3 is k = 7 + 3 = 10.
            const auto k = side * (size_t) numStages + stage;
            sections[side][stage].derivePlaces (lengthsAsFloat[side][stage], plan.lengthScales.data(), plan.length, plan.offsets[k].data(), plan.fractions[k].data());
        }

    auto& leftChain = sections[leftSide];
    auto& rightChain = sections[rightSide];
    auto feedbackLeft = feedbackState[leftSide];
    auto feedbackRight = feedbackState[rightSide];

    StereoFilterCascade filters (StereoFilterCascade::Use::samples, highPasses[leftSide], highPasses[rightSide], lowPasses[leftSide], lowPasses[rightSide]);

    for (size_t i = 0; i < (size_t) plan.length; ++i)
    {
        const auto gain = plan.loopGains[i];
        const auto inLeft = left[i] + gain * feedbackRight;
        const auto inRight = right[i] + gain * feedbackLeft;

        const auto stage = [&] (size_t index, float x, bool rightSideChain) noexcept
        {
            const auto k = (rightSideChain ? (size_t) numStages : 0) + index;
            auto& section = rightSideChain ? rightChain[index] : leftChain[index];
            return section.processSampleAt (x, plan.offsets[k][i], plan.fractions[k][i]);
        };

        const auto firstLeft = stage (0, inLeft, false);
        const auto firstRight = stage (0, inRight, true);

        auto chainLeft = inLeft;
        auto chainRight = inRight;

        for (size_t index = 1; index < (size_t) numStages; ++index)
        {
            chainLeft = stage (index, chainLeft, false);
            chainRight = stage (index, chainRight, true);

            if (index % 2 == 1)
            {
                chainLeft = -chainLeft;
                chainRight = -chainRight;
            }
        }

        filterPlanned (filters, plan, i, chainLeft, chainRight);
        feedbackLeft = chainLeft;
        feedbackRight = chainRight;

        const auto mixedLeft = (firstLeft * firstStageMixGain + chainLeft) * mixNormalisation;
        const auto mixedRight = (firstRight * firstStageMixGain + chainRight) * mixNormalisation;
        left[i] = mixedLeft + plan.crossFeeds[i] * mixedRight;
        right[i] = mixedRight + plan.crossFeeds[i] * mixedLeft;
    }

    feedbackState[leftSide] = feedbackLeft;
    feedbackState[rightSide] = feedbackRight;
}

// Picks the fastest path whose conditions hold and returns how many samples it consumed. Held
// settings take a chunk of up to chunkSize, plannable ramps a stretch of up to
// TankRampPlan::maximumLength, and anything else runs sample by sample up to chunkSize.
int ReverbTank::processChunk (float* left, float* right, int numSamples) noexcept
{
    const auto stationary = isStationary();

    // A held, open loop is diffused even without section memory, while a held, closed loop needs
    // memory for its stretches.
    if (stationary && (isOpen() || sectionsHaveMemory))
    {
        const auto length = juce::jmin (chunkSize, numSamples);

        if (isOpen())
            diffuseChunk (left, right, length);
        else
            recirculateChunk (left, right, length);

        return length;
    }

    if (canPlanRamps())
    {
        const auto length = juce::jmin (TankRampPlan::maximumLength, numSamples);
        planRamp (length);

        // Open over the whole stretch: the same reasoning as isOpen, sample by sample.
        const auto gains = rampPlan.loopGains.data();
        // The ramp counts as open only if every planned gain is zero, not just the current one,
        // and the feedback is finite now.
        const auto open = std::all_of (gains, gains + length, [] (float g)
                                       { return g == 0.0f; })
                          && std::isfinite (feedbackState[leftSide]) && std::isfinite (feedbackState[rightSide]);

        if (open)
            diffuseRamp (left, right);
        else
            recirculateRamp (left, right);

        return length;
    }

    const auto length = juce::jmin (chunkSize, numSamples);

    for (int i = 0; i < length; ++i)
        processSample (left[i], right[i]);

    return length;
}

// Each pass hands the rest of the block to processChunk and advances by what it consumed.
void ReverbTank::processBlock (float* left, float* right, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
        done += processChunk (left + done, right + done, numSamples - done);
}
