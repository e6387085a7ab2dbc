/*
 * Derives levels, decay time, brightness and sustain from rendered samples alone. meanSquare feeds
 * rmsDb, which envelopeDb repeats over consecutive frames. reverberationSeconds fits a line with
 * slope to a 10 ms envelope, and sustainSeconds scans a 50 ms one. spectralCentroid sums fft
 * magnitudes of windowed frames. Ranges are clamped to the buffer, so out-of-range positions
 * shrink the window instead of reading past it.
 */
#include "TailMeasurement.h"

#include <complex>

namespace
{
constexpr double decayFrameSeconds = 0.01;
constexpr double peakSearchSeconds = 1.0;
constexpr double fitStartDb = 5.0; // below the peak: skips the direct build-up
constexpr double fitEndDb = 35.0; // a T30 span
constexpr int minimumFitFrames = 5;
constexpr double decibelsPerDecay = 60.0;

constexpr int centroidFrame = 4096;
constexpr double lowestHz = 20.0, highestHz = 20000.0;

constexpr double sustainFrameSeconds = 0.05;
constexpr double sustainReferenceSeconds = 0.25;

double toDb (double meanSquare)
{
    // Zero energy, or energy below silenceDb, reports silenceDb instead of minus infinity.
    return meanSquare > 0.0 ? juce::jmax (TailMeasurement::silenceDb, 10.0 * std::log10 (meanSquare)) : TailMeasurement::silenceDb;
}

double meanSquare (const juce::AudioBuffer<float>& audio, int start, int end)
{
    start = juce::jlimit (0, audio.getNumSamples(), start);
    end = juce::jlimit (start, audio.getNumSamples(), end);
    if (end == start || audio.getNumChannels() == 0)
        return 0.0;

    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto* x = audio.getReadPointer (ch);
        for (int i = start; i < end; ++i)
            sum += (double) x[i] * (double) x[i];
    }
    // The average runs over samples and channels alike, so two identical channels give the same
    // level as one.
    return sum / ((double) (end - start) * audio.getNumChannels());
}

/** In-place radix-2 FFT; the size must be a power of two. */
void fft (std::vector<std::complex<double>>& x)
{
    // A bit-reversal permutation first, then butterflies of doubling length, each combining halves
    // with a twiddle factor advanced by step.
    const auto n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto angle = -juce::MathConstants<double>::twoPi / (double) length;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = x[i + k];
                const auto b = x[i + k + length / 2] * w;
                x[i + k] = a + b;
                x[i + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

/** Least-squares slope of y over x = 0, 1, 2, ... */
double slope (const std::vector<double>& y, size_t first, size_t last)
{
    // x is the absolute frame index; an offset does not change the slope. With fewer than two
    // points the denominator is 0 and the slope is reported as 0.
    const auto n = (double) (last - first);
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (auto i = first; i < last; ++i)
    {
        const auto x = (double) i;
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    const auto denominator = n * sxx - sx * sx;
    return denominator > 0.0 ? (n * sxy - sx * sy) / denominator : 0.0;
}
} // namespace

double TailMeasurement::rmsDb (const juce::AudioBuffer<float>& audio, int start, int end)
{
    return toDb (meanSquare (audio, start, end));
}

float TailMeasurement::peak (const juce::AudioBuffer<float>& audio)
{
    float result = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        result = juce::jmax (result, audio.getMagnitude (ch, 0, audio.getNumSamples()));
    return result;
}

bool TailMeasurement::isFinite (const juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto* x = audio.getReadPointer (ch);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (x[i]))
                return false;
    }
    return true;
}

std::vector<double> TailMeasurement::envelopeDb (const juce::AudioBuffer<float>& audio, int start, int end, int frameLength)
{
    std::vector<double> levels;
    if (frameLength < 1)
        return levels;

    // Only whole frames are kept; a trailing partial frame is dropped.
    end = juce::jmin (end, audio.getNumSamples());
    for (int frame = juce::jmax (0, start); frame + frameLength <= end; frame += frameLength)
        levels.push_back (rmsDb (audio, frame, frame + frameLength));
    return levels;
}

double TailMeasurement::reverberationSeconds (const juce::AudioBuffer<float>& audio, int start, double sampleRate)
{
    const auto frameLength = juce::jmax (1, (int) std::lround (decayFrameSeconds * sampleRate));
    const auto levels = envelopeDb (audio, start, audio.getNumSamples(), frameLength);
    if (levels.size() < (size_t) minimumFitFrames)
        return 0.0;

    // The peak is searched within the first 100 frames (1 s), or fewer if the tail is shorter.
    const auto searchFrames = juce::jmin (levels.size(), (size_t) std::lround (peakSearchSeconds / decayFrameSeconds));
    const auto peakFrame = (size_t) std::distance (levels.begin(), std::max_element (levels.begin(), levels.begin() + (std::ptrdiff_t) searchFrames));
    const auto peakDb = levels[peakFrame];
    if (peakDb <= silenceDb)
        return 0.0;

    auto first = peakFrame;
    while (first < levels.size() && levels[first] > peakDb - fitStartDb)
        ++first;
    auto last = first;
    while (last < levels.size() && levels[last] > peakDb - fitEndDb)
        ++last;

    if (first == levels.size())
    {
        // Never 5 dB down: a very slow decay, fitted over everything after the peak.
        first = peakFrame;
        last = levels.size();
    }
    else if (last - first < (size_t) minimumFitFrames)
    {
        // A decay too fast for the frames: fit whatever follows the peak.
        first = peakFrame;
        last = juce::jmin (levels.size(), first + (size_t) minimumFitFrames);
    }

    // The slope in dB per frame becomes dB per second. For example, −0.3 dB per frame is −30 dB/s,
    // giving an RT60 of 60 / 30 = 2 s.
    const auto decibelsPerSecond = slope (levels, first, last) / decayFrameSeconds;
    if (decibelsPerSecond >= 0.0)
        return std::numeric_limits<double>::infinity();
    return -decibelsPerDecay / decibelsPerSecond;
}

double TailMeasurement::spectralCentroid (const juce::AudioBuffer<float>& audio, int start, int end, double sampleRate)
{
    // Bins 0 to 2047 only, below Nyquist; the window is a periodic Hann window over 4096 samples.
    std::vector<double> magnitude (centroidFrame / 2, 0.0);
    std::vector<double> window ((size_t) centroidFrame);
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) centroidFrame);

    end = juce::jmin (end, audio.getNumSamples());
    // A mono buffer reads channel 0 twice.
    const auto right = audio.getNumChannels() > 1 ? 1 : 0;
    std::vector<std::complex<double>> x ((size_t) centroidFrame);

    // If the span is shorter than 4096 samples no frame fits, total stays 0, and the centroid is
    // 0. A 1.5 s span at 48 kHz (72000 samples) gives 34 frames.
    for (int frame = juce::jmax (0, start); frame + centroidFrame <= end; frame += centroidFrame / 2)
    {
        for (size_t i = 0; i < x.size(); ++i)
        {
            const auto index = frame + (int) i;
            x[i] = window[i] * ((double) audio.getSample (0, index) + (double) audio.getSample (right, index));
        }
        fft (x);
        for (size_t k = 0; k < magnitude.size(); ++k)
            magnitude[k] += std::abs (x[k]);
    }

    double weighted = 0.0, total = 0.0;
    for (size_t k = 0; k < magnitude.size(); ++k)
    {
        // Bins are about 11.7 Hz apart at 48 kHz. Bins 0 and 1 fall below 20 Hz, and bins above 20
        // kHz up to Nyquist are excluded.
        const auto hz = (double) k * sampleRate / (double) centroidFrame;
        if (hz >= lowestHz && hz <= highestHz)
        {
            weighted += hz * magnitude[k];
            total += magnitude[k];
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}

double TailMeasurement::sustainSeconds (const juce::AudioBuffer<float>& audio, int start, int end, double sampleRate, double dropDb)
{
    const auto frameLength = juce::jmax (1, (int) std::lround (sustainFrameSeconds * sampleRate));
    // The reference is the level of the first 0.25 s (12000 samples at 48 kHz), which covers the
    // first five 50 ms frames.
    const auto referenceDb = rmsDb (audio, start, start + (int) std::lround (sustainReferenceSeconds * sampleRate));
    const auto levels = envelopeDb (audio, start, end, frameLength);

    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] < referenceDb - dropDb)
            return (double) i * sustainFrameSeconds;
    // When the level never drops far enough, the whole clamped window counts. For the frozen
    // render (5 s, freeze at 1 s) that is 4 s.
    return (double) (juce::jmin (end, audio.getNumSamples()) - start) / sampleRate;
}
