/*
 * Produces a modulation effect: each channel is written into its own circular memory and read back
 * by four taps whose delays four sine LFOs swing around a base delay, both growing with depth. The
 * left group's taps sit at base plus excursion, the right group's at base minus it. Tap 0 of the
 * left group and tap 1 of the right pass a high shelf; the groups are panned by width, summed and
 * scaled by a depth-dependent gain. processSample does one sample; processBlock feeds chunks to
 * processChunk, which precomputes LFO values and, with SSE2, runs each group's taps as vector
 * lanes.
 */
#include "ModulationStage.h"

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    // Every x64 target has SSE2, so the vector path is chosen there as well as wherever the
    // compiler defines __SSE2__.
    #define ORYN_MODULATION_SSE2 1
#else
    #define ORYN_MODULATION_SSE2 0
#endif

namespace
{
// Each tap's LFO starts at its own phase, so the four delays do not move in step.
constexpr std::array<double, ModulationStage::tapsPerSide> lfoInitialPhases{ 0.0, 0.11, 0.25, 0.3 };
constexpr float halfPi = 1.5707964f;
constexpr float secondsPerMs = 0.001f;
// The output gain is (min (depth, 0.5) × 2 + 1) × 0.25: 0.25 at depth 0, 0.375 at depth 0.25, and
// 0.5 for any depth from 0.5 up.
constexpr float depthOutputGainLimit = 0.5f;
constexpr float outputGainDivisor = 0.25f; // the four taps of a group share one output

// The longest tap (19.666667 ms) must stay inside the memory at any sample rate.
constexpr float longestDelayMs = ModulationStage::baseDelayMs + ModulationStage::depthScaleMs * 2.0f;
// The longest tap is reached at depth 1 with an LFO value of ±1, where the depth curve is 1.
// Capping the samples per millisecond here keeps that tap at most delayLength - 2 slots behind the
// newest, so readFloored's single wrap is enough; at very high sample rates the delays then get
// shorter in time.
constexpr float maximumSamplesPerMs = (float) (ModulationStage::delayLength - 2) / longestDelayMs;

#if ORYN_MODULATION_SSE2
/** The two tap filters side by side in registers, lane 0 the left group's and lane 1 the right
    group's, each lane doing Biquad::processSample's operations. */
struct TapFilterPair
{
    // Lanes 2 and 3 get zero coefficients and state, so they carry nothing the caller reads.
    TapFilterPair (const Biquad& leftFilter, const Biquad& rightFilter) noexcept
    {
        const auto l = leftFilter.getCoefficientsWhileProcessing();
        const auto r = rightFilter.getCoefficientsWhileProcessing();
        b0 = _mm_setr_ps (l.b0, r.b0, 0.0f, 0.0f);
        b1 = _mm_setr_ps (l.b1, r.b1, 0.0f, 0.0f);
        b2 = _mm_setr_ps (l.b2, r.b2, 0.0f, 0.0f);
        a1 = _mm_setr_ps (l.a1, r.a1, 0.0f, 0.0f);
        a2 = _mm_setr_ps (l.a2, r.a2, 0.0f, 0.0f);

        const auto leftState = leftFilter.getState();
        const auto rightState = rightFilter.getState();
        z1 = _mm_setr_ps (leftState.z1, rightState.z1, 0.0f, 0.0f);
        z2 = _mm_setr_ps (leftState.z2, rightState.z2, 0.0f, 0.0f);
    }

    __m128 process (__m128 x) noexcept
    {
        // Transposed direct form II, the same steps as runTapFilter below, lane by lane.
        auto y = _mm_add_ps (_mm_mul_ps (b0, x), z1);

        // |y| <= threshold is -threshold <= y <= threshold in one comparison (false for NaN too).
        const auto magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), y);
        y = _mm_andnot_ps (_mm_cmple_ps (magnitude, _mm_set1_ps (Biquad::flushThreshold)), y);
        // The state update uses the flushed output, as the scalar filter does, so both paths keep
        // the same state.
        z1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1, x), _mm_mul_ps (a1, y)), z2);
        z2 = _mm_sub_ps (_mm_mul_ps (b2, x), _mm_mul_ps (a2, y));
        return y;
    }

    // Writes lane 0 back to the left filter and lane 1 to the right, so the Biquad objects carry
    // the state into the next chunk or a later processSample call.
    void storeState (Biquad& leftFilter, Biquad& rightFilter) const noexcept
    {
        alignas (16) float first[4], second[4];
        _mm_store_ps (first, z1);
        _mm_store_ps (second, z2);
        leftFilter.setState ({ first[0], second[0] });
        rightFilter.setState ({ first[1], second[1] });
    }

    __m128 b0, b1, b2, a1, a2, z1, z2;
};

/** InterpolatingRing::readFloored for four positions at once, each lane doing the scalar
    operations: floor, wrap by one capacity, interpolate towards the next slot. */
inline __m128 readFlooredFour (const float* slots, __m128 position) noexcept
{
    // Truncation rounds towards zero, so a negative position comes out one too high. Example:
    // -2.25 truncates to -2; since -2 > -2.25 the index becomes -3 and the fraction 0.75.
    auto index = _mm_cvttps_epi32 (position);
    const auto truncatedAbove = _mm_cmpgt_ps (_mm_cvtepi32_ps (index), position);
    index = _mm_add_epi32 (index, _mm_castps_si128 (truncatedAbove)); // -1 where the truncation rounded up
    const auto fraction = _mm_sub_ps (position, _mm_cvtepi32_ps (index));

    // A negative index gains one capacity and one past the last slot loses one; with delayLength
    // slots, index -3 becomes delayLength - 3.
    const auto capacity = _mm_set1_epi32 (ModulationStage::delayLength);
    const auto negative = _mm_cmplt_epi32 (index, _mm_setzero_si128());
    const auto beyond = _mm_cmpgt_epi32 (index, _mm_set1_epi32 (ModulationStage::delayLength - 1));
    index = _mm_add_epi32 (index, _mm_and_si128 (negative, capacity));
    index = _mm_sub_epi32 (index, _mm_and_si128 (beyond, capacity));

    // Taking the indices out through memory costs fewer steps than lane shuffles (which the
    // compiler picks unless the reads are volatile); never negative, so no sign extension.
    alignas (16) unsigned int indices[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (indices), index);
    const volatile unsigned int* const storedIndices = indices;

    // Each load brings a slot and the next one; the guard slot makes the last one safe.
    const auto loadPair = [slots, storedIndices] (int lane)
    { return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (slots + storedIndices[lane])); };
    // Each 64-bit load takes a slot and its successor; merging two lanes per register gives [h0 n0
    // h1 n1] and [h2 n2 h3 n3], from which the shuffles pick the even floats as the slot values
    // and the odd ones as the next slots.
    const auto pairs01 = _mm_castsi128_ps (_mm_unpacklo_epi64 (loadPair (0), loadPair (1)));
    const auto pairs23 = _mm_castsi128_ps (_mm_unpacklo_epi64 (loadPair (2), loadPair (3)));
    const auto here = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0));
    const auto next = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1));

    // Same formula as InterpolatingRing::interpolate: here + fraction × (next - here).
    return _mm_add_ps (here, _mm_mul_ps (fraction, _mm_sub_ps (next, here)));
}

/** Adds the products in lanes 0, 1 and then those in lanes 2, 3 to the sums in lanes 0, 1. */
inline __m128 accumulatePairs (__m128 sums, __m128 products) noexcept
{
    sums = _mm_add_ps (sums, products);
    return _mm_add_ps (sums, _mm_movehl_ps (products, products));
}
#else
/** Biquad::processSample on a copy of the section's coefficients and state, which a block loop
    keeps in registers. */
inline float runTapFilter (const Biquad::Coefficients& c, Biquad::State& state, float x) noexcept
{
    auto y = c.b0 * x + state.z1;

    // Outputs within the flush threshold become zero; a NaN fails both tests and passes through,
    // as in the vector version.
    if (y >= -Biquad::flushThreshold && y <= Biquad::flushThreshold)
        y = 0.0f;

    state.z1 = c.b1 * x - c.a1 * y + state.z2;
    state.z2 = c.b2 * x - c.a2 * y;
    return y;
}
#endif
} // namespace

// Each ring is reserved and sized to delayLength slots here and never resized later; prepare and
// reset only zero it.
ModulationStage::ModulationStage()
    : lfos{ SineTableOscillator (lfoInitialPhases[0]),
            SineTableOscillator (lfoInitialPhases[1]),
            SineTableOscillator (lfoInitialPhases[2]),
            SineTableOscillator (lfoInitialPhases[3]) },
      rateRange (rateStartHz, rateEndHz, 0.0f, rateSkew)
{
    for (auto& ring : sideChannels)
    {
        ring.reserve (delayLength);
        ring.setCapacity (delayLength);
    }

    clearDelayMemory();
}

void ModulationStage::clearDelayMemory() noexcept
{
    for (auto& ring : sideChannels)
        ring.clear();

    // Restarting at slot 0 means the first write also refreshes the guard slots.
    writePosition = 0;
}

void ModulationStage::prepare (int maximumBlockSize, double newSampleRate)
{
    juce::ignoreUnused (maximumBlockSize);

    // The negated test also rejects NaN; a rejected rate leaves every earlier setting, including
    // the memory contents, as it was.
    if (! (std::isfinite (newSampleRate) && newSampleRate > 0.0))
        return;

    sampleRate = (float) newSampleRate;
    // At 48000 Hz this is 48 samples per millisecond, unless that exceeds the cap that keeps the
    // longest tap inside the memory.
    samplesPerMs = juce::jmin (sampleRate * secondsPerMs, maximumSamplesPerMs);

    // The shelf depends on the sample rate, so both tap filters are rebuilt here.
    for (auto& filter : tapFilters)
        filter.prepare (Biquad::makeHighShelf ((double) sampleRate, tapShelfFrequencyHz, tapShelfQ, tapShelfGain));

    clearDelayMemory();

    for (auto& lfo : lfos)
        lfo.setSampleRate (newSampleRate);

    // These resets set the ramp lengths; any running ramp jumps to its target.
    rateControlSmoother.reset (newSampleRate, rateRampSeconds);
    depthSmoother.reset (newSampleRate, depthRampSeconds);
    widthSmoother.reset (newSampleRate, widthRampSeconds);
}

// Only the memory and the shelf states are cleared; the LFO phases and the smoothers keep running.
void ModulationStage::reset() noexcept
{
    clearDelayMemory();

    for (auto& filter : tapFilters)
        filter.reset();
}

void ModulationStage::setRateControlTarget (float rateControl) noexcept
{
    // The rate range converts from 0 … 1, so the control is clamped before it reaches the
    // smoother.
    rateControlSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, rateControl));
}

void ModulationStage::setDepthTarget (float depth) noexcept
{
    // Beyond 0 ... 1 the depth curve would send taps outside the delay memory.
    depthSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, depth));
}

void ModulationStage::setWidthTarget (float width) noexcept
{
    widthSmoother.setTargetValue (width);
}

// The last control value is cached so callers can skip this work while the rate is unchanged; each
// LFO runs at the skewed rate times its own multiplier.
void ModulationStage::updateRate (float rateControl) noexcept
{
    lastRateControl = rateControl;
    const auto rate = rateRange.convertFrom0to1 (rateControl);

    for (int k = tapsPerSide - 1; k >= 0; --k)
        lfos[(size_t) k].setFrequency ((double) (rate * lfoMultipliers[(size_t) k]));
}

// Constant-power panning, since cos² + sin² = 1. Width 1 gives the left group angle 0 (all left)
// and the right group π/2 (all right); width 0 puts both at π/4, about 0.707 to each side.
void ModulationStage::updatePlacement (float width) noexcept
{
    lastWidth = width;
    const auto leftAngle = (width * -0.5f + 0.5f) * halfPi;
    const auto rightAngle = (width * 0.5f + 0.5f) * halfPi;
    leftGroupToLeft = std::cos (leftAngle);
    leftGroupToRight = std::sin (leftAngle);
    rightGroupToLeft = std::cos (rightAngle);
    rightGroupToRight = std::sin (rightAngle);
}

// Writes go through writeSlot, which leaves the guard alone, so the guards are refreshed together
// after slot 0 is written.
void ModulationStage::processSample (float& left, float& right) noexcept
{
    sideChannels[0].writeSlot (writePosition, left);
    sideChannels[1].writeSlot (writePosition, right);

    if (writePosition == 0)
        for (auto& ring : sideChannels)
            ring.refreshGuard();

    if (++writePosition >= delayLength)
        writePosition = 0;

    const auto rateControl = rateControlSmoother.getNextValue();
    const auto depth = depthSmoother.getNextValue();
    const auto width = widthSmoother.getNextValue();

    // The depth curve (2 - d) × d² rises steadily from 0 to 1 over 0 … 1; depth 0.5 gives 0.375.
    const auto depthCurve = (2.0f - depth) * depth * depth;

    // Exact comparison is enough: a smoother at rest repeats its value, so the LFO frequencies are
    // set again only while the rate ramps.
    if (rateControl != lastRateControl)
        updateRate (rateControl);

    if (width != lastWidth)
        updatePlacement (width);

    // The base delay grows with the depth curve, and the excursion scales with it too, so the taps
    // swing ±curve × depthScaleMs around this base.
    const auto baseMs = depthCurve * depthScaleMs + baseDelayMs;
    std::array<float, tapsPerSide> rightGroupDelays, leftGroupDelays;

    for (int k = tapsPerSide - 1; k >= 0; --k)
    {
        const auto excursion = (lfos[(size_t) k].getNextValue() * depthCurve) * depthScaleMs;
        // Each LFO drives one tap in each group with opposite signs, so the two groups' delays
        // mirror each other around the base.
        rightGroupDelays[(size_t) k] = (baseMs - excursion) * samplesPerMs;
        leftGroupDelays[(size_t) k] = (baseMs + excursion) * samplesPerMs;
    }

    // After the increment, the slot just written is one behind the write position; a write
    // position of 0 means the newest sample is in the last slot.
    auto newest = (float) (writePosition - 1);

    if (newest < 0.0f)
        newest += (float) delayLength;

    float outLeft = 0.0f, outRight = 0.0f;

    for (int k = 0; k < tapsPerSide; ++k)
    {
        auto tap = readTap (0, newest, leftGroupDelays[(size_t) k]);

        // Only the first tap of the left group and the second tap of the right group are shelved.
        if (k == 0)
            tap = tapFilters[0].processSample (tap);

        outLeft += leftGroupToLeft * tap;
        outRight += leftGroupToRight * tap;
    }

    for (int k = 0; k < tapsPerSide; ++k)
    {
        auto tap = readTap (1, newest, rightGroupDelays[(size_t) k]);

        if (k == 1)
            tap = tapFilters[1].processSample (tap);

        outLeft += rightGroupToLeft * tap;
        outRight += rightGroupToRight * tap;
    }

    // Dividing by four keeps the sum of a group's four taps at the scale of one tap before the
    // depth boost.
    const auto outputGain = (juce::jmin (depth, depthOutputGainLimit) * 2.0f + 1.0f) * outputGainDivisor;
    left = outLeft * outputGain;
    right = outRight * outputGain;
}

// Chunks never exceed chunkLength because processChunk keeps its LFO values on the stack for at
// most that many samples; chunkLength + 10 samples make two calls, the second with 10.
void ModulationStage::processBlock (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += chunkLength)
        processChunk (left + start, right + start, juce::jmin (chunkLength, numSamples - start));
}

// Values are stored four per sample, tap k of sample i at i × tapsPerSide + k. While the rate
// ramps, each sample may change the LFO frequencies, so they are stepped one by one; otherwise the
// rate is set once and the whole chunk is filled in one call.
void ModulationStage::fillLfoValues (float* values, int numSamples) noexcept
{
    if (rateControlSmoother.isSmoothing())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto rateControl = rateControlSmoother.getNextValue();

            if (rateControl != lastRateControl)
                updateRate (rateControl);

            for (int k = 0; k < tapsPerSide; ++k)
                values[i * tapsPerSide + k] = lfos[(size_t) k].getNextValue();
        }

        return;
    }

    // A smoother at rest gives its target on every step.
    if (rateControlSmoother.getTargetValue() != lastRateControl)
        updateRate (rateControlSmoother.getTargetValue());

    SineTableOscillator::fillFourInterleaved (lfos, values, numSamples);
}

// The write position lives in a local for the whole chunk and is stored back at the end; the depth
// and placement values are worked out once when their smoothers are at rest.
void ModulationStage::processChunk (float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= chunkLength);

    alignas (16) std::array<float, (size_t) (chunkLength * tapsPerSide)> lfoValues;
    fillLfoValues (lfoValues.data(), numSamples);

    // Whether a smoother ramps is fixed for the chunk; a ramp that ends mid-chunk keeps yielding
    // its target, so stepping on is harmless.
    const auto depthRamping = depthSmoother.isSmoothing();
    const auto widthRamping = widthSmoother.isSmoothing();

    if (! widthRamping && widthSmoother.getTargetValue() != lastWidth)
        updatePlacement (widthSmoother.getTargetValue());

    float depthCurve = 0.0f, baseMs = 0.0f, outputGain = 0.0f;
#if ORYN_MODULATION_SSE2
    __m128 depthCurves, baseDelays, outputGains; // the same in every lane
#endif
    const auto followDepth = [&] (float depth)
    {
        depthCurve = (2.0f - depth) * depth * depth;
        baseMs = depthCurve * depthScaleMs + baseDelayMs;
        outputGain = (juce::jmin (depth, depthOutputGainLimit) * 2.0f + 1.0f) * outputGainDivisor;
#if ORYN_MODULATION_SSE2
        depthCurves = _mm_set1_ps (depthCurve);
        baseDelays = _mm_set1_ps (baseMs);
        outputGains = _mm_set1_ps (outputGain);
#endif
    };

    // For a depth at rest the target is its value; while it ramps, each sample recomputes before
    // use.
    followDepth (depthSmoother.getTargetValue());

    auto* const leftSlots = sideChannels[0].getSlots();
    auto* const rightSlots = sideChannels[1].getSlots();
    auto position = writePosition;
    const auto delayToSamples = samplesPerMs;

#if ORYN_MODULATION_SSE2
    // The shelves run from registers for the whole chunk; their state goes back into the Biquad
    // objects after the loop.
    TapFilterPair shelves (tapFilters[0], tapFilters[1]);

    // Lanes 0 and 1 carry a group's gains to the left and right outputs, twice over.
    const auto placementGains = [this]
    {
        return std::make_pair (_mm_setr_ps (leftGroupToLeft, leftGroupToRight, leftGroupToLeft, leftGroupToRight),
                               _mm_setr_ps (rightGroupToLeft, rightGroupToRight, rightGroupToLeft, rightGroupToRight));
    };
    auto [leftGroupGains, rightGroupGains] = placementGains();

    const auto toSamples = _mm_set1_ps (delayToSamples);
    const auto scaleMs = _mm_set1_ps (depthScaleMs);
#endif

    for (int i = 0; i < numSamples; ++i)
    {
        // This is the same slot processSample calls newest: the one written for this sample.
        const auto newest = position; // the newest sample sits in the slot written now
        leftSlots[position] = left[i];
        rightSlots[position] = right[i];

        if (position == 0)
            for (auto& ring : sideChannels)
                ring.refreshGuard();

        if (++position >= delayLength)
            position = 0;

        if (depthRamping)
            followDepth (depthSmoother.getNextValue());

        if (widthRamping)
        {
            const auto width = widthSmoother.getNextValue();

            if (width != lastWidth)
            {
                updatePlacement (width);
#if ORYN_MODULATION_SSE2
                std::tie (leftGroupGains, rightGroupGains) = placementGains();
#endif
            }
        }

        const auto* lfo = lfoValues.data() + i * tapsPerSide;

#if ORYN_MODULATION_SSE2
        const auto newestPositions = _mm_set1_ps ((float) newest);
        const auto excursion = _mm_mul_ps (_mm_mul_ps (_mm_load_ps (lfo), depthCurves), scaleMs);
        // The left group's delays are base plus excursion and the right group's base minus it, as
        // in processSample.
        const auto leftDelays = _mm_mul_ps (_mm_add_ps (baseDelays, excursion), toSamples);
        const auto rightDelays = _mm_mul_ps (_mm_sub_ps (baseDelays, excursion), toSamples);
        const auto leftTaps = readFlooredFour (leftSlots, _mm_sub_ps (newestPositions, leftDelays));
        const auto rightTaps = readFlooredFour (rightSlots, _mm_sub_ps (newestPositions, rightDelays));

        // Tap 0 of the left group and tap 1 of the right group go through the shelves.
        const auto shelved = shelves.process (_mm_move_ss (rightTaps, leftTaps));

        // Each tap twice, [t0 t0 t1 t1] and [t2 t2 t3 t3], against the gains to left and right;
        // the sums take the products in the scalar order.
        const auto leftLow = _mm_shuffle_ps (shelved, _mm_unpacklo_ps (leftTaps, leftTaps), _MM_SHUFFLE (3, 2, 0, 0));
        // This holds [r0 r0 s1 s1]: the right group's tap 0 twice, then its shelved tap 1 twice.
        const auto rightLow = _mm_shuffle_ps (_mm_unpacklo_ps (rightTaps, rightTaps), shelved, _MM_SHUFFLE (1, 1, 1, 0));

        // Lanes 0 and 1 build the left and right sums, taking taps 0, 1, 2 and 3 in the scalar
        // loop's order; lanes 2 and 3 are never read.
        auto sums = _mm_setzero_ps();
        sums = accumulatePairs (sums, _mm_mul_ps (leftLow, leftGroupGains));
        sums = accumulatePairs (sums, _mm_mul_ps (_mm_unpackhi_ps (leftTaps, leftTaps), leftGroupGains));
        sums = accumulatePairs (sums, _mm_mul_ps (rightLow, rightGroupGains));
        sums = accumulatePairs (sums, _mm_mul_ps (_mm_unpackhi_ps (rightTaps, rightTaps), rightGroupGains));

        const auto out = _mm_mul_ps (sums, outputGains);
        // Lane 0 of the product is the left output and lane 1 the right.
        left[i] = _mm_cvtss_f32 (out);
        right[i] = _mm_cvtss_f32 (_mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
#else

        // Without SSE2 the shelf coefficients and state are copied every sample and the state is
        // written back before the outputs.
        const auto leftShelf = tapFilters[0].getCoefficientsWhileProcessing();
        const auto rightShelf = tapFilters[1].getCoefficientsWhileProcessing();
        auto leftShelfState = tapFilters[0].getState();
        auto rightShelfState = tapFilters[1].getState();
        float outLeft = 0.0f, outRight = 0.0f;

        for (int k = 0; k < tapsPerSide; ++k)
        {
            const auto excursion = (lfo[k] * depthCurve) * depthScaleMs;
            auto tap = sideChannels[0].readFloored ((float) newest - (baseMs + excursion) * delayToSamples);

            if (k == 0)
                tap = runTapFilter (leftShelf, leftShelfState, tap);

            outLeft += leftGroupToLeft * tap;
            outRight += leftGroupToRight * tap;
        }

        for (int k = 0; k < tapsPerSide; ++k)
        {
            const auto excursion = (lfo[k] * depthCurve) * depthScaleMs;
            auto tap = sideChannels[1].readFloored ((float) newest - (baseMs - excursion) * delayToSamples);

            if (k == 1)
                tap = runTapFilter (rightShelf, rightShelfState, tap);

            outLeft += rightGroupToLeft * tap;
            outRight += rightGroupToRight * tap;
        }

        tapFilters[0].setState (leftShelfState);
        tapFilters[1].setState (rightShelfState);
        left[i] = outLeft * outputGain;
        right[i] = outRight * outputGain;
#endif
    }

#if ORYN_MODULATION_SSE2
    shelves.storeState (tapFilters[0], tapFilters[1]);
#endif
    // Storing the position back lets the next chunk or processSample continue where this chunk
    // stopped.
    writePosition = position;
}
