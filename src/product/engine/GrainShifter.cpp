#include "GrainShifter.h"

#include <algorithm>
#include <cmath>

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
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 0.0;

    const auto newMemoryLength = (int) (memorySeconds * sampleRate);

    if (newMemoryLength != memoryLength)
    {
        for (auto& channel : memory)
            channel.assign ((size_t) newMemoryLength, 0.0f);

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

    // Grains already running carry on at their own speed, as if they had played all along.
    if (passingThrough)
        catchUpVoices();

    passingThrough = false;
    ratio = juce::jlimit (-maxRatio, maxRatio, newRatio);
    updateHop();
}

void GrainShifter::updateHop() noexcept
{
    const auto speed = std::abs (ratio);

    if (speed <= 1.0f)
        hop = grainLength / unisonHopDivisor;
    else
        hop = (int) std::ceil ((float) grainLength / speed);
}

void GrainShifter::restartVoices() noexcept
{
    for (auto& voice : voices)
    {
        voice.length = 0;
        voice.counter = 0;
    }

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
                                     { return v.length == hop && v.speed == 1.0; });
}

void GrainShifter::catchUpVoices() noexcept
{
    for (auto& voice : voices)
    {
        if (voice.length <= 0)
            continue;

        // Every sample since the start, the start included, played one step at speed 1.
        const auto played = juce::jmin ((juce::int64) voice.length, clock - voice.startClock + 1);
        voice.counter = (int) played;
        auto position = voice.startPosition + voice.counter;

        if (position >= memoryLength)
            position -= memoryLength;

        voice.readPosition = (double) position;
    }
}

void GrainShifter::startVoice (Voice& voice, int channel, int newestEnd, int jitter) noexcept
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

    voice.counter = 0;
    voice.length = hop;
    voice.speed = (double) ratio;
    voice.windowScale = hop > 0 ? 2.0 / (double) hop : 0.0;
    voice.sourceChannel = channel;
    voice.startPosition = start;
    voice.startClock = clock;
    voice.readPosition = (double) start;
}

float GrainShifter::playVoice (Voice& voice) noexcept
{
    if (voice.counter >= voice.length)
        return 0.0f;

    const auto length = memoryLengthAsDouble;
    const auto* samples = memory[(size_t) voice.sourceChannel].data();

    auto i = (int) voice.readPosition;

    if (i >= memoryLength)
        i -= memoryLength;

    const auto j = i + 1 == memoryLength ? 0 : i + 1;
    // The fraction is taken in double precision: a float read position loses the
    // sub-sample part towards the end of a long memory.
    const auto frac = (float) (voice.readPosition - (double) i);
    const auto sample = samples[i] + (samples[j] - samples[i]) * frac;

    voice.readPosition += voice.speed;

    if (voice.readPosition >= length || voice.readPosition < 0.0)
    {
        voice.readPosition = std::fmod (voice.readPosition, length);

        if (voice.readPosition < 0.0)
            voice.readPosition += length;
    }

    // 2 × counter / length, rounded as the float division would round it: the double
    // product is close enough that the rounding to float always lands on the same value.
    const auto t = (float) ((double) voice.counter * voice.windowScale);
    const auto window = t <= 1.0f ? t : 2.0f - t;
    ++voice.counter;
    return window * sample;
}

void GrainShifter::processSample (float& left, float& right, float spread, juce::Random& random) noexcept
{
    if (memoryLength <= 0)
    {
        left = 0.0f;
        right = 0.0f;
        return;
    }

    memory[0][(size_t) writePosition] = left;
    memory[1][(size_t) writePosition] = right;

    if (++writePosition >= memoryLength)
        writePosition = 0;

    ++clock;
    const auto newestEnd = writePosition;

    if (hop / jitterDivisor > 0)
        ++pendingDraws;

    const auto k = triggerCounter;
    triggerCounter = k < 2 ? hop : k - 1;
    const auto startA = k == 1;
    const auto startB = k == hop / 2 + 1;

    if (startA || startB)
    {
        const auto jitter = drawJitter (random);

        // Each channel's jittered set alternates, so the two sides never start together.
        if (startA)
        {
            startVoice (voices[0 * voicesPerChannel + setA], 0, newestEnd, 0);
            startVoice (voices[1 * voicesPerChannel + setA], 1, newestEnd, jitter);
        }

        if (startB)
        {
            startVoice (voices[0 * voicesPerChannel + setB], 0, newestEnd, jitter);
            startVoice (voices[1 * voicesPerChannel + setB], 1, newestEnd, 0);
        }

        updatePassingThrough();
    }

    const auto halfWidth = spread * 0.5f;
    const auto nearGain = 0.5f + halfWidth;
    const auto farGain = 0.5f - halfWidth;

    if (passingThrough)
    {
        const auto l = left;
        const auto r = right;
        left = nearGain * l + farGain * r;
        right = farGain * l + nearGain * r;
        return;
    }

    left = 0.0f;
    right = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto leftGain = channel == 0 ? nearGain : farGain;
        const auto rightGain = channel == 0 ? farGain : nearGain;

        for (const auto set : { setA, setB })
        {
            const auto v = playVoice (voices[(size_t) (channel * voicesPerChannel + set)]);
            left += leftGain * v;
            right += rightGain * v;
        }
    }
}
