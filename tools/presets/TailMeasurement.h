#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Measurements of a rendered stereo signal, derived from the samples alone: levels, the
    decay time of a tail, its brightness. Positions are sample indices into the buffer,
    [start, end); both channels count alike. */
namespace TailMeasurement
{
/** Level below which a window counts as silent (a fully silent window reports this). */
constexpr double silenceDb = -200.0;

/** RMS over both channels, in dBFS. */
double rmsDb (const juce::AudioBuffer<float>& audio, int start, int end);

/** Largest magnitude of any sample. */
float peak (const juce::AudioBuffer<float>& audio);

/** True when no sample is NaN or infinite. */
bool isFinite (const juce::AudioBuffer<float>& audio);

/** RMS level in dBFS of consecutive frames of frameLength samples from start on. */
std::vector<double> envelopeDb (const juce::AudioBuffer<float>& audio, int start, int end, int frameLength);

/** Reverberation time (seconds for a 60 dB decay) of the tail that starts at `start`.

    The energy envelope (10 ms frames) is searched for its highest point within the first
    second (a shimmer may still build up after its input stops); the decay is the
    least-squares slope of the envelope in dB from 5 dB below that point down to 35 dB
    below it, or to the end of the buffer when it does not fall that far (from the peak on
    when it never falls 5 dB). Returns infinity for a tail that does not decay at all. */
double reverberationSeconds (const juce::AudioBuffer<float>& audio, int start, double sampleRate);

/** Spectral centroid in Hz of left plus right between start and end: Hann-windowed frames
    of 4096 samples, hop 2048, magnitudes summed over the frames, 20 Hz to 20 kHz. */
double spectralCentroid (const juce::AudioBuffer<float>& audio, int start, int end, double sampleRate);

/** Seconds from `start` until the envelope (50 ms frames) first falls dropDb below the
    level of the first quarter second; the whole window length when it never does. */
double sustainSeconds (const juce::AudioBuffer<float>& audio, int start, int end, double sampleRate, double dropDb);
} // namespace TailMeasurement
