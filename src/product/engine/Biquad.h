#pragma once

#include <juce_core/juce_core.h>

/** One second-order filter section in transposed direct form II, with the three designs the
    engine uses. Outputs of magnitude 1e-8 or less are flushed to zero so that decaying tails
    end in exact zeros instead of denormals.
*/
class Biquad
{
public:
    /** Coefficients normalised so that a0 = 1. */
    struct Coefficients
    {
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    static constexpr float flushThreshold = 1.0e-8f;

    /** Inverse Q of a Butterworth section: sqrt (2). */
    static constexpr double butterworthInverseQ = 1.4142135623730951;

    Biquad() = default;

    /** Low-pass at frequency (Hz) with the given inverse Q. */
    static Coefficients makeLowPass (double sampleRate, double frequency, double inverseQ) noexcept;

    /** High-pass at frequency (Hz) with the given inverse Q. */
    static Coefficients makeHighPass (double sampleRate, double frequency, double inverseQ) noexcept;

    /** The same designs from tan (pi x frequency / sample rate), for callers that track the
        tangent themselves. */
    static Coefficients makeLowPassFromTangent (double tangent, double inverseQ) noexcept
    {
        const auto n = 1.0 / tangent;
        const auto c = 1.0 / (1.0 + inverseQ * n + n * n);

        Coefficients result;
        result.b0 = (float) c;
        result.b1 = (float) (2.0 * c);
        result.b2 = (float) c;
        result.a1 = (float) (2.0 * c * (1.0 - n * n));
        result.a2 = (float) (c * (1.0 - inverseQ * n + n * n));
        return result;
    }

    static Coefficients makeHighPassFromTangent (double tangent, double inverseQ) noexcept
    {
        const auto n = tangent;
        const auto c = 1.0 / (1.0 + inverseQ * n + n * n);

        Coefficients result;
        result.b0 = (float) c;
        result.b1 = (float) (-2.0 * c);
        result.b2 = (float) c;
        result.a1 = (float) (2.0 * c * (n * n - 1.0));
        result.a2 = (float) (c * (1.0 - inverseQ * n + n * n));
        return result;
    }

    /** True when the low- and high-pass designs take the frequency as it is, unclamped. */
    static bool isWithinDesignRange (double sampleRate, double frequency) noexcept;

    static constexpr double pi = 3.141592653589793;

    /** High shelf at frequency (Hz) with quality q and a linear gain factor above the shelf. */
    static Coefficients makeHighShelf (double sampleRate, double frequency, double q, float gainFactor) noexcept;

    /** Takes a design and clears the state. */
    void prepare (const Coefficients& design) noexcept
    {
        setCoefficients (design);
        reset();
    }

    void setLowPass (double sampleRate, double frequency, double inverseQ) noexcept;
    void setHighPass (double sampleRate, double frequency, double inverseQ) noexcept;
    void setHighShelf (double sampleRate, double frequency, double q, float gainFactor) noexcept;

    /** Writes new coefficients under the lock; the state is kept. */
    void setCoefficients (const Coefficients& newCoefficients) noexcept;

    /** Writes new coefficients without the lock: for the processing thread's own changes
        (a cutoff ramp), which no other thread writes at the same time. The state is kept.
    */
    void setCoefficientsWhileProcessing (const Coefficients& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }

    /** The state of the section, z1 and z2. */
    struct State
    {
        float z1 = 0.0f, z2 = 0.0f;
    };

    /** The coefficients and state without the lock, for the processing thread's own code that
        runs several sections side by side. */
    Coefficients getCoefficientsWhileProcessing() const noexcept { return { b0, b1, b2, a1, a2 }; }
    State getState() const noexcept { return { z1, z2 }; }
    void setState (State state) noexcept
    {
        z1 = state.z1;
        z2 = state.z2;
    }

    /** A consistent copy of the coefficients, taken under the lock. */
    Coefficients getCoefficients() const noexcept;

    /** True once coefficients have been written. */
    bool hasBeenUpdated() const noexcept { return updated; }

    /** Clears the state under the lock. */
    void reset() noexcept;

    float processSample (float x) noexcept
    {
        auto y = b0 * x + z1;

        if (y >= -flushThreshold && y <= flushThreshold)
            y = 0.0f;

        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    /** Runs processSample over a block in place (the same arithmetic, so the same result). */
    void processBlock (float* samples, int numSamples) noexcept
    {
        const auto c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
        auto s1 = z1, s2 = z2;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            auto y = c0 * x + s1;

            if (y >= -flushThreshold && y <= flushThreshold)
                y = 0.0f;

            s1 = c1 * x - d1 * y + s2;
            s2 = c2 * x - d2 * y;
            samples[i] = y;
        }

        z1 = s1;
        z2 = s2;
    }

private:
    /** Looks odd, is deliberate: the lock orders the writers among themselves (coefficient
        writes, state clears and getCoefficients may come from prepare or reset on another
        thread than the last writer), so that no reader of getCoefficients sees half a design.
        processSample never takes it: every processing call and every per-sample redesign runs
        on the audio thread, and a lock there would be a lock on the audio thread. It does not
        make processing safe against a writer on another thread; do not copy it as if it did.
    */
    class ScopedSpin
    {
    public:
        explicit ScopedSpin (const juce::SpinLock& lockToTake) noexcept;
        ~ScopedSpin() { spinLock.exit(); }

    private:
        const juce::SpinLock& spinLock;
        JUCE_DECLARE_NON_COPYABLE (ScopedSpin)
    };

    juce::SpinLock lock;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
    bool updated = false;

    JUCE_DECLARE_NON_COPYABLE (Biquad)
};
