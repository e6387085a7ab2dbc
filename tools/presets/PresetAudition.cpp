/*
 * Renders a preset file the way a user hears it and measures the result. audition builds a
 * noise-burst input with makeInput and renders it once plainly through render, a fresh processor
 * that loaded the file. With measureFreeze it renders a second, shorter input with freeze switched
 * on partway through. Both buffers then go to TailMeasurement. Fixed noise and jitter seeds make
 * repeated runs give the same numbers.
 */
#include "PresetAudition.h"

#include "OrynAudioProcessor.h"
#include "TailMeasurement.h"

namespace
{
constexpr juce::int64 noiseSeed = 14;
constexpr double fadeSeconds = 0.005;

// Seconds to a rounded sample count at 48 kHz; for example, 0.3 s gives 14400 samples.
int samples (double seconds)
{
    return (int) std::lround (seconds * PresetAudition::sampleRate);
}
} // namespace

juce::AudioBuffer<float> PresetAudition::makeInput (double totalSeconds)
{
    juce::AudioBuffer<float> input (2, samples (totalSeconds));
    input.clear();

    juce::Random random (noiseSeed);
    const auto burst = juce::jmin (input.getNumSamples(), samples (burstSeconds));
    const auto fade = samples (fadeSeconds);
    for (int i = 0; i < burst; ++i)
    {
        // A linear fade over 240 samples (5 ms) at each end of the burst. Sample 0 gets 0, sample
        // 120 gets 0.5, and the middle of the burst gets full level.
        const auto ramp = (float) juce::jmin (1.0, (double) juce::jmin (i, burst - 1 - i) / (double) fade);
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, i, ramp * burstPeak * (2.0f * random.nextFloat() - 1.0f));
    }
    return input;
}

juce::AudioBuffer<float> PresetAudition::render (const juce::File& preset, const juce::AudioBuffer<float>& input, double freezeAt)
{
    OrynAudioProcessor processor;
    processor.attachParameterListeners();
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.getEngine().setJitterSeed (jitterSeed);

    auto& presets = processor.getPresetsManager();
    presets.loadPreset (preset);
    // A failed load is detected by the current file not changing to this one. The empty buffer
    // returned then makes audition report loaded as false.
    if (presets.getCurrentPresetFile() != preset)
        return {};

    processor.prepareToPlay (sampleRate, blockSize);

    auto* freeze = processor.getParameterState().getParameter (OrynParamIDs::freeze);
    const auto freezeSample = freezeAt < 0.0 ? -1 : samples (freezeAt);

    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // Freeze switches on at the first block start at or after the freeze time: 48000 samples
        // falls mid-block, so it switches at 48128. After that the value stays above 0.5, so the
        // parameter is not set again.
        if (freezeSample >= 0 && start >= freezeSample && freeze->getValue() < 0.5f)
            freeze->setValueNotifyingHost (1.0f);

        const auto length = juce::jmin (blockSize, output.getNumSamples() - start);
        // The block points into output's channels, so processing happens in place on the copy of
        // the input.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (block, midi);
    }
    return output;
}

PresetAudition::Result PresetAudition::audition (const juce::File& preset, bool measureFreeze)
{
    Result result;
    const auto tailStart = samples (burstSeconds);

    const auto plain = render (preset, makeInput (burstSeconds + tailSeconds));
    result.loaded = plain.getNumSamples() > 0;
    if (! result.loaded)
        return result;

    result.finite = TailMeasurement::isFinite (plain);
    result.peak = TailMeasurement::peak (plain);
    result.tailLevelDb = TailMeasurement::rmsDb (plain, tailStart, tailStart + samples (tailLevelSeconds));
    result.reverberationSeconds = TailMeasurement::reverberationSeconds (plain, tailStart, sampleRate);
    result.centroidHz = TailMeasurement::spectralCentroid (plain, tailStart, tailStart + samples (centroidSeconds), sampleRate);

    if (measureFreeze)
    {
        const auto frozen = render (preset, makeInput (freezeAtSeconds + frozenSeconds), freezeAtSeconds);
        result.finite = result.finite && TailMeasurement::isFinite (frozen);
        result.peak = juce::jmax (result.peak, TailMeasurement::peak (frozen));
        // Sustain is measured from the freeze time to the end of the frozen render.
        result.frozenSustainSeconds = TailMeasurement::sustainSeconds (frozen, samples (freezeAtSeconds), frozen.getNumSamples(), sampleRate, sustainDropDb);
    }
    return result;
}
