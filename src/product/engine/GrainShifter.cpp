#include "GrainShifter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if (defined(__SSE2__) && defined(__x86_64__)) || defined(_M_X64)
    #include <emmintrin.h>
    #define ORYN_GRAIN_SSE2 1
#else
    #define ORYN_GRAIN_SSE2 0
#endif

namespace
{
// Voice slots: channel × 2 + set (set A starts on the hop, set B half a hop later).
constexpr int setA = 0;
constexpr int setB = 1;

// Grains of speeds up to unison last a quarter of the grain length.
constexpr int unisonHopDivisor = 4;

// The jitter reaches back at most a quarter of a hop.
constexpr int jitterDivisor = 4;

// The generator's step: seed = seed × multiplier + increment, modulo 2^48.
constexpr juce::uint64 drawMultiplier = 0x5deece66dULL;
constexpr juce::uint64 drawIncrement = 11;
constexpr juce::uint64 seedMask = 0xffffffffffffULL;

// Below this hop the two sets no longer overlap by half, and unison is no pass-through.
constexpr int minimumPassThroughHop = 4;

// How far short of either end of the memory a free run stops, in samples, on top of the
// rounding its steps may gather.
constexpr double freeRunMargin = 1.0;

} // namespace

void GrainShifter::skipDraws (juce::Random& random, juce::uint64 count) noexcept
{
    if (count == 0)
        return;

    // Compose the affine step with itself by squaring: count steps in log2 (count) rounds.
    juce::uint64 multiplier = 1, increment = 0;
    juce::uint64 stepMultiplier = drawMultiplier, stepIncrement = drawIncrement;

    for (auto n = count; n > 0; n >>= 1)
    {
        if ((n & 1) != 0)
        {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }

        stepIncrement *= stepMultiplier + 1;
        stepMultiplier *= stepMultiplier;
    }

    random.setSeed ((juce::int64) (((juce::uint64) random.getSeed() * multiplier + increment) & seedMask));
}

void GrainShifter::prepare (double newSampleRate)
{
    settleFreeRun();
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 0.0;

    const auto newMemoryLength = (int) (memorySeconds * sampleRate);

    if (newMemoryLength != memoryLength)
    {
        for (auto& channel : memory)
            channel.assign ((size_t) newMemoryLength + 1, 0.0f);

        memoryLength = newMemoryLength;
        memoryLengthAsDouble = (double) newMemoryLength;
    }

    grainLength = (int) ((double) grainSeconds * sampleRate);
    triggerCounter = 1;
    updateHop();
    writePosition = 0;

    for (auto& channel : memory)
        std::fill (channel.begin(), channel.end(), 0.0f);

    restartVoices();
}

void GrainShifter::reset() noexcept
{
    settleFreeRun();
    writePosition = 0;

    for (auto& channel : memory)
        std::fill (channel.begin(), channel.end(), 0.0f);

    restartVoices();
    triggerCounter = 1;
}

void GrainShifter::setRatio (float newRatio) noexcept
{
    if (! std::isfinite (newRatio) || newRatio == ratio)
        return;

    settleFreeRun();

    // Grains already running carry on at their own speed, as if they had played all along.
    if (passingThrough)
        catchUpVoices();

    passingThrough = false;
    ratio = juce::jlimit (-maxRatio, maxRatio, newRatio);
    updateHop();
    // The next start moves with the hop.
    planFreeRun();
}

void GrainShifter::discardPendingDraws() noexcept
{
    settleFreeRun();
    pendingDraws = 0;
}

void GrainShifter::updateHop() noexcept
{
    const auto speed = std::abs (ratio);

    if (speed <= 1.0f)
        hop = grainLength / unisonHopDivisor;
    else
        hop = (int) std::ceil ((float) grainLength / speed);

    secondSetTrigger = hop / 2 + 1;
    drawsPerSample = hop / jitterDivisor > 0 ? 1 : 0;
}

void GrainShifter::restartVoices() noexcept
{
    for (auto& voice : voices)
        voice.length = 0;

    lanes.length.fill (0.0);
    lanes.counter.fill (0.0);
    freeRunStart = writePosition;
    freeRunEnd = writePosition;
    maskedRunEnd = writePosition;
    passThroughEnd = writePosition;
    passingThrough = false;
}

int GrainShifter::drawJitter (juce::Random& random) noexcept
{
    const auto jitterRange = hop / jitterDivisor;

    if (jitterRange <= 0)
        return 0;

    // The draws of the samples without a grain start only moved the generator on.
    skipDraws (random, pendingDraws - 1);
    pendingDraws = 0;
    return random.nextInt (jitterRange);
}

void GrainShifter::updatePassingThrough() noexcept
{
    // Unison grains read the sample just written, and the two sets' windows sum to one.
    passingThrough = ratio == 1.0f && hop >= minimumPassThroughHop
                     && std::all_of (voices.begin(), voices.end(), [this] (const Voice& v)
                                     { return v.length == hop; })
                     && std::all_of (lanes.speed.begin(), lanes.speed.end(), [] (double s)
                                     { return s == 1.0; });
}

void GrainShifter::catchUpVoices() noexcept
{
    for (size_t slot = 0; slot < voices.size(); ++slot)
    {
        const auto& voice = voices[slot];

        if (voice.length <= 0)
            continue;

        // Every sample since the start, the start included, played one step at speed 1.
        const auto played = (int) juce::jmin ((juce::int64) voice.length, clock - voice.startClock + 1);
        lanes.counter[slot] = (double) played;
        auto position = voice.startPosition + played;

        if (position >= memoryLength)
            position -= memoryLength;

        lanes.readPosition[slot] = (double) position;
    }
}

void GrainShifter::startVoice (int slot, int newestEnd, int jitter) noexcept
{
    auto start = 0;

    if (ratio < 0.0f)
    {
        start = newestEnd - 1 - jitter;
    }
    else if (ratio <= 1.0f)
    {
        start = newestEnd - 1;
    }
    else
    {
        // Start far enough back to catch up with the newest sample at the grain's end.
        const auto reach = (int) std::ceil (std::abs (ratio) * (float) hop);
        start = newestEnd + hop - reach - jitter;
    }

    while (start < 0)
        start += memoryLength;

    auto& voice = voices[(size_t) slot];
    voice.length = hop;
    voice.startPosition = start;
    voice.startClock = clock;

    const auto lane = (size_t) slot;
    lanes.readPosition[lane] = (double) start;
    lanes.speed[lane] = (double) ratio;
    lanes.counter[lane] = 0.0;
    lanes.length[lane] = (double) hop;
    lanes.windowScale[lane] = hop > 0 ? 2.0 / (double) hop : 0.0;
}

void GrainShifter::startGrains (bool startA, bool startB, juce::Random& random) noexcept
{
    const auto newestEnd = writePosition;
    const auto jitter = drawJitter (random);

    // Each channel's jittered set alternates, so the two sides never start together.
    if (startA)
    {
        startVoice (0 * voicesPerChannel + setA, newestEnd, 0);
        startVoice (1 * voicesPerChannel + setA, newestEnd, jitter);
    }

    if (startB)
    {
        startVoice (0 * voicesPerChannel + setB, newestEnd, jitter);
        startVoice (1 * voicesPerChannel + setB, newestEnd, 0);
    }

    updatePassingThrough();
}

void GrainShifter::wrapReadPositions() noexcept
{
    const auto length = memoryLengthAsDouble;

    for (auto& position : lanes.readPosition)
    {
        if (position >= length || position < 0.0)
        {
            position = std::fmod (position, length);

            if (position < 0.0)
                position += length;
        }
    }
}

int GrainShifter::samplesBeforeNextStart() const noexcept
{
    // The trigger counter counts down to 1 (set A), passing secondSetTrigger (set B).
    const auto k = triggerCounter;

    if (k > secondSetTrigger)
        return k - secondSetTrigger;

    return k < secondSetTrigger && k > 1 ? k - 1 : 0;
}

void GrainShifter::settleFreeRun() noexcept
{
    const auto taken = writePosition - freeRunStart;
    clock += taken;
    pendingDraws += (juce::uint64) taken * (juce::uint64) drawsPerSample;
    triggerCounter -= taken;
    freeRunStart = writePosition;
}

void GrainShifter::planFreeRun() noexcept
{
    freeRunStart = writePosition;
    auto someFinished = false;
    const auto run = freeRunLength (someFinished);
    freeRunEnd = writePosition + (someFinished ? 0 : run);
    maskedRunEnd = writePosition + (someFinished ? run : 0);
    passThroughEnd = writePosition + (passingThrough ? quietRunLength() : 0);
}

int GrainShifter::quietRunLength() const noexcept
{
    // The write at slot 0 also fills the guard sample, and the write position wraps after the last slot.
    if (memoryLength <= 0 || writePosition == 0)
        return 0;

    return std::max (0, std::min (samplesBeforeNextStart(), memoryLength - 1 - writePosition));
}

int GrainShifter::freeRunLength (bool& someFinished) const noexcept
{
    if (passingThrough)
        return 0;

    const auto length = memoryLengthAsDouble;
    auto samples = (double) quietRunLength();

    for (size_t lane = 0; lane < (size_t) numVoices; ++lane)
    {
        const auto remaining = lanes.length[lane] - lanes.counter[lane];
        const auto position = lanes.readPosition[lane];

        // A voice that reads the slot past the end needs the checks; a finished voice
        // stands still, and only needs its output masked.
        if (! (position >= 0.0 && position < length))
            return 0;

        if (! (remaining >= 1.0))
        {
            someFinished = true;
            continue;
        }

        samples = std::min (samples, remaining);
        const auto step = std::abs (lanes.speed[lane]);

        if (step > 0.0)
        {
            // Each step rounds by at most half an ulp of the length, which the margin bounds.
            const auto rounding = remaining * length * std::numeric_limits<double>::epsilon();
            const auto room = (lanes.speed[lane] > 0.0 ? length - position : position) - freeRunMargin - rounding;
            samples = std::min (samples, std::floor (room / step));
        }
    }

    return samples > 0.0 ? (int) samples : 0;
}

template <bool masked, bool wraps>
void GrainShifter::playVoices (float& left, float& right) noexcept
{
    // Per voice: read at the position, step it on (a finished voice stands still), wrap it
    // into the memory, weigh the sample by the triangular window and count the step.
    // Every lane does exactly the scalar operations below, in the same order.
    const float* channelSamples[numChannels] = { memory[0].data(), memory[1].data() };

#if ORYN_GRAIN_SSE2
    auto* positions = lanes.readPosition.data();
    auto* counters = lanes.counter.data();
    const auto position01 = _mm_load_pd (positions);
    const auto position23 = _mm_load_pd (positions + 2);

    // (int) truncates as cvttpd2dq does; a position rounded up to the length reads slot 0.
    auto index = _mm_unpacklo_epi64 (_mm_cvttpd_epi32 (position01), _mm_cvttpd_epi32 (position23));

    if constexpr (wraps)
    {
        const auto memoryLength4 = _mm_set1_epi32 (memoryLength);
        index = _mm_sub_epi32 (index, _mm_andnot_si128 (_mm_cmplt_epi32 (index, memoryLength4), memoryLength4));
    }

    // The fraction is taken in double precision: a float read position loses the
    // sub-sample part towards the end of a long memory.
    const auto index23 = _mm_unpackhi_epi64 (index, index);
    const auto fraction01 = _mm_cvtpd_ps (_mm_sub_pd (position01, _mm_cvtepi32_pd (index)));
    const auto fraction23 = _mm_cvtpd_ps (_mm_sub_pd (position23, _mm_cvtepi32_pd (index23)));
    const auto fraction = _mm_movelh_ps (fraction01, fraction23);

    // Each voice's two neighbouring samples in one load (the guard sample covers the end).
    // The indices are never negative, so their 32-bit halves extend as unsigned.
    const auto indices01 = (juce::uint64) _mm_cvtsi128_si64 (index);
    const auto indices23 = (juce::uint64) _mm_cvtsi128_si64 (index23);
    const auto pairAt = [] (const float* samples, juce::uint64 i)
    { return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (samples + i))); };
    const auto pairs01 = _mm_movelh_ps (pairAt (channelSamples[0], indices01 & 0xffffffffu), pairAt (channelSamples[0], indices01 >> 32));
    const auto pairs23 = _mm_movelh_ps (pairAt (channelSamples[1], indices23 & 0xffffffffu), pairAt (channelSamples[1], indices23 >> 32));
    const auto a = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0));
    const auto b = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1));
    const auto sample = _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), fraction));

    // 2 × counter / length, rounded as the float division would round it: the double
    // product is close enough that the rounding to float always lands on the same value.
    const auto counter01 = _mm_load_pd (counters);
    const auto counter23 = _mm_load_pd (counters + 2);
    const auto t01 = _mm_cvtpd_ps (_mm_mul_pd (counter01, _mm_load_pd (lanes.windowScale.data())));
    const auto t23 = _mm_cvtpd_ps (_mm_mul_pd (counter23, _mm_load_pd (lanes.windowScale.data() + 2)));
    const auto t = _mm_movelh_ps (t01, t23);
    // t <= 1 ? t : 2 - t, as a minimum: 2 - t rounds to at least 1 for t <= 1 and to at
    // most 1 above, so the two agree bit for bit.
    const auto window = _mm_min_ps (t, _mm_sub_ps (_mm_set1_ps (2.0f), t));
    auto v = _mm_mul_ps (window, sample);
    auto step01 = _mm_load_pd (lanes.speed.data());
    auto step23 = _mm_load_pd (lanes.speed.data() + 2);

    if constexpr (masked)
    {
        // A finished voice stands still and gives +0, as the scalar voice does.
        const auto active01 = _mm_cmplt_pd (counter01, _mm_load_pd (lanes.length.data()));
        const auto active23 = _mm_cmplt_pd (counter23, _mm_load_pd (lanes.length.data() + 2));
        step01 = _mm_and_pd (active01, step01);
        step23 = _mm_and_pd (active23, step23);
        v = _mm_and_ps (v, _mm_shuffle_ps (_mm_castpd_ps (active01), _mm_castpd_ps (active23), _MM_SHUFFLE (2, 0, 2, 0)));
    }

    _mm_store_pd (positions, _mm_add_pd (position01, step01));
    _mm_store_pd (positions + 2, _mm_add_pd (position23, step23));

    const auto one = _mm_set1_pd (1.0);
    _mm_store_pd (counters, _mm_add_pd (counter01, one));
    _mm_store_pd (counters + 2, _mm_add_pd (counter23, one));

    if constexpr (wraps)
        wrapReadPositions();

    // Lanes (left, right): channel 0's voices with gains (near, far), then channel 1's with
    // (far, near), added one voice after the other.
    const auto gains0 = _mm_load_ps (voiceGains.data());
    const auto gains1 = _mm_load_ps (voiceGains.data() + numVoices);
    const auto products01 = _mm_mul_ps (_mm_unpacklo_ps (v, v), gains0);
    const auto products23 = _mm_mul_ps (_mm_unpackhi_ps (v, v), gains1);
    auto sum = _mm_add_ps (_mm_setzero_ps(), products01);
    sum = _mm_add_ps (sum, _mm_movehl_ps (products01, products01));
    sum = _mm_add_ps (sum, products23);
    sum = _mm_add_ps (sum, _mm_movehl_ps (products23, products23));
    left = _mm_cvtss_f32 (sum);
    right = _mm_cvtss_f32 (_mm_shuffle_ps (sum, sum, _MM_SHUFFLE (1, 1, 1, 1)));
#else
    left = 0.0f;
    right = 0.0f;

    for (size_t lane = 0; lane < (size_t) numVoices; ++lane)
    {
        const auto channel = lane / (size_t) voicesPerChannel;
        auto v = 0.0f;

        if (lanes.counter[lane] < lanes.length[lane])
        {
            const auto* samples = channelSamples[channel];
            auto& position = lanes.readPosition[lane];
            auto i = (int) position;

            if (i >= memoryLength)
                i -= memoryLength;

            // The fraction is taken in double precision: a float read position loses the
            // sub-sample part towards the end of a long memory.
            const auto fraction = (float) (position - (double) i);
            const auto sample = samples[i] + (samples[i + 1] - samples[i]) * fraction;
            position += lanes.speed[lane];

            // 2 × counter / length, rounded as the float division would round it: the double
            // product is close enough that the rounding to float always lands on the same value.
            const auto t = (float) (lanes.counter[lane] * lanes.windowScale[lane]);
            const auto window = t <= 1.0f ? t : 2.0f - t;
            v = window * sample;
        }

        lanes.counter[lane] += 1.0;
        left += voiceGains[2 * lane] * v;
        right += voiceGains[2 * lane + 1] * v;
    }

    wrapReadPositions();
#endif
}

void GrainShifter::setGains (float spread) noexcept
{
    // A spread that is not a number never equals itself, so its gains are always redone.
    if (spread == gainsSpread)
        return;

    gainsSpread = spread;
    const auto halfWidth = spread * 0.5f;
    const auto nearGain = 0.5f + halfWidth;
    const auto farGain = 0.5f - halfWidth;

    for (size_t lane = 0; lane < (size_t) numVoices; ++lane)
    {
        const auto firstChannel = lane < (size_t) voicesPerChannel;
        voiceGains[2 * lane] = firstChannel ? nearGain : farGain;
        voiceGains[2 * lane + 1] = firstChannel ? farGain : nearGain;
    }
}

void GrainShifter::processSample (float& left, float& right, float spread, juce::Random& random) noexcept
{
    if (writePosition >= freeRunEnd)
    {
        processSampleInFull (left, right, spread, random);
        return;
    }

    // The usual sample: none of the checks of processSampleInFull can come true.
    memory[0][(size_t) writePosition] = left;
    memory[1][(size_t) writePosition] = right;
    ++writePosition;
    setGains (spread);
    playVoices<false, false> (left, right);
}

void GrainShifter::passThrough (float& left, float& right, float spread) noexcept
{
    const auto halfWidth = spread * 0.5f;
    const auto nearGain = 0.5f + halfWidth;
    const auto farGain = 0.5f - halfWidth;
    const auto l = left;
    const auto r = right;
    left = nearGain * l + farGain * r;
    right = farGain * l + nearGain * r;
}

void GrainShifter::processSampleInFull (float& left, float& right, float spread, juce::Random& random) noexcept
{
    if (writePosition < passThroughEnd)
    {
        // Unison between grain starts: only the memory and the output need the sample.
        memory[0][(size_t) writePosition] = left;
        memory[1][(size_t) writePosition] = right;
        ++writePosition;
        passThrough (left, right, spread);
        return;
    }

    if (writePosition < maskedRunEnd)
    {
        // Some voice has finished and waits for its set's next start.
        memory[0][(size_t) writePosition] = left;
        memory[1][(size_t) writePosition] = right;
        ++writePosition;
        setGains (spread);
        playVoices<true, false> (left, right);
        return;
    }

    settleFreeRun();
    processSampleChecked (left, right, spread, random);
    planFreeRun();
}

void GrainShifter::processSampleChecked (float& left, float& right, float spread, juce::Random& random) noexcept
{
    if (memoryLength <= 0)
    {
        left = 0.0f;
        right = 0.0f;
        return;
    }

    memory[0][(size_t) writePosition] = left;
    memory[1][(size_t) writePosition] = right;

    if (writePosition == 0)
    {
        memory[0][(size_t) memoryLength] = left;
        memory[1][(size_t) memoryLength] = right;
    }

    if (++writePosition >= memoryLength)
        writePosition = 0;

    ++clock;
    pendingDraws += (juce::uint64) drawsPerSample;

    const auto k = triggerCounter;
    triggerCounter = k < 2 ? hop : k - 1;

    if (k == 1 || k == secondSetTrigger)
        startGrains (k == 1, k == secondSetTrigger, random);

    if (passingThrough)
    {
        passThrough (left, right, spread);
        return;
    }

    setGains (spread);
    playVoices<true, true> (left, right);
}
