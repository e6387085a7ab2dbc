/*
 * Runs one feedback branch: each sample mixes the input with the loop signal, passes the mix
 * through the derived class's shifter, and blends shifted and unshifted into the output. The
 * shifted signal goes back through the compressor, the saturator, the high-pass and the low-pass.
 * process splits a buffer into stretches, runs the loop over each one and then lets the
 * feedback-free output tank diffuse that stretch. With SSE2 the loop runs both sides in two SIMD
 * lanes, choosing a ramping or a holding version per stretch; otherwise processOneSample runs per
 * sample. Both paths share the loop filter states and loopLeft/loopRight, so the paired path loads
 * them on entry and writes them back on exit.
 */
#include "OneBranchProcessor.h"

#include "FastTanh.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

// saturationGain is the reciprocal of the compressor's threshold gain and is applied after the
// tanh.
OneBranchProcessor::OneBranchProcessor()
    : saturationGain (1.0f / compressor.getThresholdGain())
{
    // The output tank only diffuses: its loop stays open.
    outputTank.setFeedbackTarget (0.0f);
}

void OneBranchProcessor::prepare (int maximumBlockSize, double sampleRate)
{
    juce::ignoreUnused (maximumBlockSize);

    loopFeedback.reset (sampleRate, smoothingSeconds);
    blend.reset (sampleRate, smoothingSeconds);
    compressor.prepare (sampleRate);

    // Both sides get one set of coefficients; the paired path reads only the left sections'
    // coefficients, so left and right must stay equal.
    loopLowPassLeft.c = loopLowPassRight.c = Biquad::makeLowPass (sampleRate, loopLowPassHz, loopInverseQ);
    loopHighPassLeft.c = loopHighPassRight.c = Biquad::makeHighPass (sampleRate, loopHighPassHz, loopInverseQ);

    outputTank.prepare (sampleRate);
}

void OneBranchProcessor::reset()
{
    compressor.reset();
    loopHighPassLeft.reset();
    loopHighPassRight.reset();
    loopLowPassLeft.reset();
    loopLowPassRight.reset();
    outputTank.reset();
    loopLeft = 0.0f;
    loopRight = 0.0f;
}

void OneBranchProcessor::setWidth (float width)
{
    outputTank.setWidthTarget (width);
}

inline void OneBranchProcessor::processOneSample (float& left, float& right) noexcept
{
    const auto w = loopFeedback.getNextValue();
    // This is a weighted average of input and loop, normalised by w + 1: with w = 0.5, input 1 and
    // loop 0.4, left becomes (1 + 0.2) / 1.5 = 0.8.
    left = (left + w * loopLeft) / (w + 1.0f);
    right = (right + w * loopRight) / (w + 1.0f);

    loopLeft = left;
    loopRight = right;
    // The shifter works on the copy in loopLeft/loopRight, while left and right keep the unshifted
    // mix for the blend.
    processSample (loopLeft, loopRight);

    const auto d = blend.getNextValue();
    // d is the shifted share, which starts at shiftedBlend (0.33).
    left = (1.0f - d) * left + d * loopLeft;
    right = (1.0f - d) * right + d * loopRight;

    // Only the shifted signal returns into the loop: compressed, saturated, then high-passed and
    // low-passed.
    compressor.processSample (loopLeft, loopRight);
    loopLeft = FastTanh::process (loopLeft) * saturationGain;
    loopRight = FastTanh::process (loopRight) * saturationGain;
    loopLeft = loopLowPassLeft.process (loopHighPassLeft.process (loopLeft));
    loopRight = loopLowPassRight.process (loopHighPassRight.process (loopRight));
}

void OneBranchProcessor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // An empty buffer, or one without channels, leaves all state untouched.
    if (buffer.getNumChannels() <= 0 || numSamples <= 0)
        return;

    auto* left = buffer.getWritePointer (0);
    // A mono buffer runs the loop with both sides equal and keeps the left result.
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    // This is the scratch right side for mono buffers; its size is why mono stretches are capped
    // at chunkSize while stereo runs the rest at once.
    std::array<float, ReverbTank::chunkSize> discardedRight;

    // The output tank's result never returns into the loop, so the loop runs over a stretch
    // first and the tank diffuses the whole stretch after it.
    for (int done = 0; done < numSamples;)
    {
        const auto length = right != nullptr ? numSamples - done : juce::jmin (ReverbTank::chunkSize, numSamples - done);
        auto* chunkLeft = left + done;
        auto* chunkRight = right != nullptr ? right + done : discardedRight.data();

        // A mono buffer passes its left samples as the right input, so both sides of the loop
        // start equal.
        runLoop (right != nullptr ? chunkRight : chunkLeft, chunkLeft, chunkRight, length);
        outputTank.processBlock (chunkLeft, chunkRight, length);
        done += length;
    }
}

void OneBranchProcessor::runLoop (const float* inRight, float* left, float* right, int numSamples) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
    for (int done = 0; done < numSamples;)
    {
        // Ramps only start between blocks, so a ramp's remaining steps tell how long the
        // smoothers must be stepped per sample; after that they hold their targets.
        const auto rampSteps = juce::jmax (loopFeedback.getRemainingSteps(), blend.getRemainingSteps());
        // Example: with 30 ramp steps left and 64 samples, the first stretch runs 30 ramped
        // samples; then the remaining steps read zero and the other 34 run holding.
        const auto length = rampSteps > 0 ? juce::jmin (rampSteps, numSamples - done) : numSamples - done;

        if (rampSteps > 0)
            runLoopPaired<true> (inRight + done, left + done, right + done, length);
        else
            runLoopPaired<false> (inRight + done, left + done, right + done, length);

        done += length;
    }
#else
    // Both inputs are read before left[i] is written, which matters when inRight is the left
    // buffer.
    for (int i = 0; i < numSamples; ++i)
    {
        auto l = left[i];
        auto r = inRight[i];
        processOneSample (l, r);
        left[i] = l;
        right[i] = r;
    }
#endif
}

#if defined(__SSE2__) || defined(_M_X64)
namespace
{
/** Clears the sign bit, as std::abs does. */
alignas (16) constexpr std::uint32_t magnitudeBits[4] = { 0x7fffffffu, 0x7fffffffu, 0x7fffffffu, 0x7fffffffu };

// ANDs every lane with the sign-clearing mask, giving absolute values.
inline __m128 magnitude (__m128 v) noexcept
{
    return _mm_and_ps (_mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (magnitudeBits))), v);
}

/** Lanes 0 and 1 hold left and right; lanes 2 and 3 carry zeros. */
inline __m128 makePair (float left, float right) noexcept { return _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right)); }

// Extracts lane 1, the right side, as a scalar.
inline float laneOne (__m128 v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

/** The loop filter section on both sides, the same operations as LoopSection::process. */
struct PairedSection
{
    __m128 b0, b1, b2, a1, a2, z1, z2;

    explicit PairedSection (const Biquad::Coefficients& c, float z1Left, float z1Right, float z2Left, float z2Right) noexcept
        : b0 (_mm_set1_ps (c.b0)),
          b1 (_mm_set1_ps (c.b1)),
          b2 (_mm_set1_ps (c.b2)),
          a1 (_mm_set1_ps (c.a1)),
          a2 (_mm_set1_ps (c.a2)),
          z1 (makePair (z1Left, z1Right)),
          z2 (makePair (z2Left, z2Right))
    {
    }

    // These are the same transposed direct form II steps as LoopSection::process, without a flush,
    // lane by lane.
    __m128 process (__m128 x) noexcept
    {
        const auto y = _mm_add_ps (_mm_mul_ps (b0, x), z1);
        z1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1, x), _mm_mul_ps (a1, y)), z2);
        z2 = _mm_sub_ps (_mm_mul_ps (b2, x), _mm_mul_ps (a2, y));
        return y;
    }
};
} // namespace

template <bool ramping>
void OneBranchProcessor::runLoopPaired (const float* inRight, float* left, float* right, int numSamples) noexcept
{
    // The paired sections start from the scalar sections' states, and the coefficients come from
    // the left sections.
    PairedSection highPass (loopHighPassLeft.c, loopHighPassLeft.z1, loopHighPassRight.z1, loopHighPassLeft.z2, loopHighPassRight.z2);
    PairedSection lowPass (loopLowPassLeft.c, loopLowPassLeft.z1, loopLowPassRight.z1, loopLowPassLeft.z2, loopLowPassRight.z2);
    const auto gain = _mm_set1_ps (saturationGain);

    // Held values while nothing ramps (only read in the holding instantiation).
    const auto heldW = loopFeedback.getTargetValue();
    const auto heldD = blend.getTargetValue();
    const auto heldWeight = _mm_set1_ps (heldW);
    const auto heldDivisor = _mm_set1_ps (heldW + 1.0f);
    const auto heldDry = _mm_set1_ps (1.0f - heldD);
    const auto heldWet = _mm_set1_ps (heldD);

    // The shifter takes the loop sample by reference, so it lives in memory across the call.
    alignas (16) float loop[4] = { loopLeft, loopRight, 0.0f, 0.0f };
    // loopPair carries the loop signal from one sample to the next in a register.
    auto loopPair = _mm_load_ps (loop);

    for (int i = 0; i < numSamples; ++i)
    {
        // The holding version reuses the targets; the ramping one steps loopFeedback once per
        // sample, as processOneSample does.
        auto weight = heldWeight, divisor = heldDivisor;

        if constexpr (ramping)
        {
            const auto w = loopFeedback.getNextValue();
            weight = _mm_set1_ps (w);
            divisor = _mm_set1_ps (w + 1.0f);
        }

        // Lanes 0 and 1 get (input + w * loop) / (w + 1); lanes 2 and 3 stay zero.
        const auto mixed = _mm_div_ps (_mm_add_ps (makePair (left[i], inRight[i]), _mm_mul_ps (weight, loopPair)), divisor);
        // The mix goes through memory so the shifter can replace loop[0] and loop[1] in place;
        // reloading then gives the shifted pair.
        _mm_store_ps (loop, mixed);
        processSample (loop[0], loop[1]);
        auto shifted = _mm_load_ps (loop);

        auto dry = heldDry, wet = heldWet;

        if constexpr (ramping)
        {
            const auto d = blend.getNextValue();
            dry = _mm_set1_ps (1.0f - d);
            wet = _mm_set1_ps (d);
        }

        const auto out = _mm_add_ps (_mm_mul_ps (dry, mixed), _mm_mul_ps (wet, shifted));
        left[i] = _mm_cvtss_f32 (out);
        right[i] = laneOne (out);

        const auto magnitudes = magnitude (shifted);
        // The compressor sees the larger of the two magnitudes and returns one gain, which is
        // applied to both sides.
        const auto linkedGain = compressor.nextGain (std::max (_mm_cvtss_f32 (magnitudes), laneOne (magnitudes)));
        shifted = _mm_mul_ps (shifted, _mm_set1_ps (linkedGain));
        shifted = _mm_mul_ps (FastTanh::process (shifted), gain);
        // High-pass then low-pass, in the same order as the scalar path; the result is the loop
        // signal for the next sample.
        loopPair = lowPass.process (highPass.process (shifted));
    }

    alignas (16) float state[4];
    // The loop signal and the filter states are written back, so the next stretch continues from
    // here in either instantiation.
    _mm_store_ps (state, loopPair);
    loopLeft = state[0];
    loopRight = state[1];

    // Copies lanes 0 and 1 of each state register into the left and right sections.
    const auto storeSection = [&state] (const PairedSection& paired, LoopSection& sectionLeft, LoopSection& sectionRight)
    {
        _mm_store_ps (state, paired.z1);
        sectionLeft.z1 = state[0];
        sectionRight.z1 = state[1];
        _mm_store_ps (state, paired.z2);
        sectionLeft.z2 = state[0];
        sectionRight.z2 = state[1];
    };

    storeSection (highPass, loopHighPassLeft, loopHighPassRight);
    storeSection (lowPass, loopLowPassLeft, loopLowPassRight);
}
#endif
