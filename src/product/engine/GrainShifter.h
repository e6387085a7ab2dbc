#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <limits>
#include <vector>

/** A granular pitch shifter with two half-overlapping triangular grains per channel.

    Each channel's input is written into a circular memory; two voices per channel replay
    grains of one hop length at the playback ratio, so that their windows always sum to one.
    A negative ratio plays the grains backwards. The jitter comes from the caller's random
    generator so that its owner decides how it is seeded.
*/
class GrainShifter
{
public:
    GrainShifter() = default;

    /** Sizes the memory for the sample rate and restarts all grains. Allocates. */
    void prepare (double sampleRate);

    /** Clears the memory and restarts all grains. */
    void reset() noexcept;

    /** Sets the playback speed of grains that start from now on (2^(semitones/12),
        negative for reverse) and recomputes the hop. Non-finite values are ignored,
        magnitudes above maxRatio are clamped. */
    void setRatio (float newRatio) noexcept;

    /** Shifts one stereo sample in place. The spread (0…1) places channel 0's grains to the
        left and channel 1's to the right; 0 sends every grain to both sides at half level. */
    void processSample (float& left, float& right, float spread, juce::Random& random) noexcept;

    float getRatio() const noexcept { return ratio; }
    int getHop() const noexcept { return hop; }
    int getGrainLength() const noexcept { return grainLength; }
    int getMemoryLength() const noexcept { return memoryLength; }

    /** Grain length of the longest grain, before the ratio shortens it. */
    static constexpr float grainSeconds = 1.5f;

    /** Memory length: holds the farthest reach back of any grain. */
    static constexpr double memorySeconds = 5.0;

    /** Largest playback speed accepted (four octaves). */
    static constexpr float maxRatio = 16.0f;

    /** Advances the generator as count calls of nextInt would, in a few dozen steps. */
    static void skipDraws (juce::Random& random, juce::uint64 count) noexcept;

    /** Forgets the jitter draws still owed to the generator: call before reseeding it. */
    void discardPendingDraws() noexcept;

    /** True while unison grains run forwards in step: the output is then the input itself. */
    bool isPassingThrough() const noexcept { return passingThrough; }

private:
    static constexpr int numChannels = 2;
    static constexpr int voicesPerChannel = 2;
    static constexpr int numVoices = numChannels * voicesPerChannel;

    /** What a voice needs only when it starts or when grains resume. Slot = channel × 2 + set,
        so a slot always reads its own channel. */
    struct Voice
    {
        int length = 0;
        int startPosition = 0;
        juce::int64 startClock = 0;
    };

    /** What every voice needs at every sample, the four voices side by side in slot order so
        that they can run as vector lanes. */
    struct alignas (16) VoiceLanes
    {
        std::array<double, numVoices> readPosition{};
        std::array<double, numVoices> speed{};
        std::array<double, numVoices> counter{}; // whole numbers; a finished voice's counter may run past its length
        std::array<double, numVoices> length{};
        std::array<double, numVoices> windowScale{}; // 2 / length
    };

    void updateHop() noexcept;
    void restartVoices() noexcept;
    int drawJitter (juce::Random& random) noexcept;
    void startGrains (bool startA, bool startB, juce::Random& random) noexcept;
    void startVoice (int slot, int newestEnd, int jitter) noexcept;
    // Inlined: it runs at every sample, and a call costs much of what the reading does.
    // Unmasked, it trusts that every voice plays; without wraps, that no read position wraps.
    template <bool masked, bool wraps>
    forcedinline void playVoices (float& left, float& right) noexcept;
    forcedinline void setGains (float spread) noexcept;
    void processSampleInFull (float& left, float& right, float spread, juce::Random& random) noexcept;
    forcedinline void processSampleChecked (float& left, float& right, float spread, juce::Random& random) noexcept;
    void wrapReadPositions() noexcept;
    int freeRunLength (bool& someFinished) const noexcept;
    int quietRunLength() const noexcept;
    forcedinline static void passThrough (float& left, float& right, float spread) noexcept;
    void settleFreeRun() noexcept;
    void planFreeRun() noexcept;
    int samplesBeforeNextStart() const noexcept;
    void updatePassingThrough() noexcept;
    void catchUpVoices() noexcept;

    double sampleRate = 0.0;
    float ratio = 1.0f;
    int grainLength = 0;
    int hop = 0;
    int secondSetTrigger = 1; // the trigger count on which set B starts: hop / 2 + 1
    int drawsPerSample = 0; // 1 while the hop leaves room for jitter
    int memoryLength = 0;
    double memoryLengthAsDouble = 0.0; // the wrap test of the read positions
    int writePosition = 0;
    // One guard sample past the end repeats the first, so that a read never wraps between
    // the two samples it interpolates.
    std::array<std::vector<float>, numChannels> memory;
    std::array<Voice, numVoices> voices{};
    VoiceLanes lanes;
    // Each voice's gains to the left and right, in slot order: (near, far) for channel 0's
    // voices, (far, near) for channel 1's; worked out again only when the spread changes.
    alignas (16) std::array<float, 2 * numVoices> voiceGains{};
    float gainsSpread = std::numeric_limits<float>::quiet_NaN();
    // All sets share one counter: set A starts on 1, set B half a hop later.
    int triggerCounter = 1;
    // Jitter is drawn per sample in effect, but only taken when a grain starts.
    juce::uint64 pendingDraws = 0;
    juce::int64 clock = 0;
    // The samples written from freeRunStart up to freeRunEnd take the short way: no grain
    // starts, every voice plays, no read position can leave the memory, the grains are not
    // passed over, the write does not wrap. The short way leaves clock, pendingDraws and
    // triggerCounter as they were at freeRunStart; settleFreeRun brings them up to date.
    int freeRunStart = 0;
    int freeRunEnd = 0;
    // Likewise the samples up to maskedRunEnd, except that some voice has finished, and
    // those up to passThroughEnd while the grains are passed over.
    int maskedRunEnd = 0;
    int passThroughEnd = 0;
    bool passingThrough = false;
};
