/*
 * Renders an audio file through a VST3 plug-in offline and writes the result as a stereo 32-bit
 * float WAV. render reads the input, loads the plug-in at the file's sample rate, sets a mono or
 * stereo in, stereo out layout, then applies an optional state file, an optional preset and
 * individual settings, in that order. It then feeds blocks through processBlock until the input
 * plus the requested tail has been rendered. OfflinePlayHead reports a playing transport whose
 * position render advances after each block. After the writer closes, FloatWavHeader completes the
 * header.
 */
#include "OfflineRenderer.h"

#include "FloatWavHeader.h"
#include "HostedState.h"
#include "OrynParamIDs.h"
#include "ParameterText.h"
#include "PluginLoader.h"

namespace
{
constexpr int outputChannels = 2;
constexpr int outputBitDepth = 32;
constexpr int beatsPerBar = 4;
constexpr double secondsPerMinute = 60.0;
constexpr int progressSteps = 20;

/** Transport of an offline render: playing from zero, steady tempo, 4/4. */
class OfflinePlayHead : public juce::AudioPlayHead
{
public:
    OfflinePlayHead (double sampleRateIn, double bpmIn) : sampleRate (sampleRateIn), bpm (bpmIn) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature{ beatsPerBar, beatsPerBar });
        info.setTimeInSamples (position);
        info.setTimeInSeconds ((double) position / sampleRate);
        // Quarter notes elapsed are seconds times beats per second; for example, 96000 samples at
        // 48000 Hz and 120 bpm give 2 seconds and 4.0.
        info.setPpqPosition ((double) position / sampleRate * bpm / secondsPerMinute);
        info.setIsPlaying (true);
        return info;
    }

    // render sets this to the first sample of the next block, so during processBlock the position
    // is the start of the block being processed.
    juce::int64 position = 0;

private:
    double sampleRate, bpm;
};

void applyChunk (juce::AudioPluginInstance& instance, const juce::MemoryBlock& chunk)
{
    const auto wrapped = HostedState::wrapPluginChunk (chunk);
    instance.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}
} // namespace

juce::AudioProcessorParameter* OfflineRenderer::findParameter (juce::AudioPluginInstance& instance, const juce::String& idOrName)
{
    const auto& parameters = instance.getParameters();

    // An ID matches by its index: the i-th entry of OrynParamIDs::all selects the i-th parameter.
    // A name is tried only when no ID matches.
    for (int i = 0; i < OrynParamIDs::numParameters && i < parameters.size(); ++i)
        if (idOrName == OrynParamIDs::all[i])
            return parameters[i];

    // Names are compared case-insensitively, and the first parameter whose name matches wins.
    for (auto* p : parameters)
        if (p->getName (256).equalsIgnoreCase (idOrName))
            return p;

    return nullptr;
}

bool OfflineRenderer::applySetting (juce::AudioPluginInstance& instance, const juce::String& idOrName, const juce::String& value, juce::String& error)
{
    auto* parameter = findParameter (instance, idOrName);
    if (parameter == nullptr)
    {
        error = "unknown parameter: " + idOrName;
        return false;
    }

    // ParameterText turns the text into a normalised value, or into nothing when the parameter
    // does not take that value.
    const auto normalised = ParameterText::read (*parameter, value);
    if (! normalised)
    {
        const auto stepped = ! ParameterText::stepTexts (*parameter).isEmpty();
        // Stepped parameters list their choices after "one of"; other parameters show only the
        // accepted range or form.
        error = idOrName + ": \"" + value + "\" is not a value it takes; use " + (stepped ? "one of " : "")
                + ParameterText::acceptedValues (*parameter);
        return false;
    }

    parameter->setValue (*normalised);
    return true;
}

bool OfflineRenderer::render (const Options& options, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));
    if (reader == nullptr)
    {
        error = "cannot read audio file " + options.input.getFullPathName();
        return false;
    }

    const auto inputChannels = (int) reader->numChannels;
    if (inputChannels < 1 || inputChannels > 2)
    {
        error = "only mono or stereo input is supported (" + options.input.getFileName() + " has " + juce::String (inputChannels) + " channels)";
        return false;
    }

    // The block size is clamped to 1 through maximumBlockSize, so a zero or negative option still
    // renders.
    const auto blockSize = juce::jlimit (1, maximumBlockSize, options.blockSize);
    const auto sampleRate = reader->sampleRate;

    auto instance = PluginLoader::load (options.bundle, sampleRate, blockSize, error);
    if (instance == nullptr)
        return false;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // The layout has to be set before prepareToPlay, which comes later.
    if (! instance->setBusesLayout (layout))
    {
        error = "the plug-in refuses " + juce::String (inputChannels == 1 ? "mono" : "stereo") + " input with stereo output";
        return false;
    }

    // The state file, then the preset, then the settings are applied, so a setting wins over the
    // same parameter's value from either file.
    if (options.stateFile != juce::File())
    {
        juce::MemoryBlock chunk;
        if (! options.stateFile.loadFileAsData (chunk))
        {
            error = "cannot read state file " + options.stateFile.getFullPathName();
            return false;
        }
        applyChunk (*instance, chunk);
    }

    if (options.presetFile != juce::File())
    {
        const auto xml = juce::parseXML (options.presetFile);
        if (xml == nullptr)
        {
            error = "cannot read preset file " + options.presetFile.getFullPathName();
            return false;
        }
        applyChunk (*instance, HostedState::chunkFromXml (*xml));
    }

    for (const auto& [id, value] : options.settings)
        if (! applySetting (*instance, id, value, error))
            return false;

    (void) options.output.deleteFile();
    // The old file was deleted first because FileOutputStream would otherwise append to it.
    auto stream = std::make_unique<juce::FileOutputStream> (options.output);
    if (! stream->openedOk())
    {
        error = "cannot write " + options.output.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    // The stream is released from its unique_ptr only after the writer exists, so on failure the
    // unique_ptr still deletes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, outputChannels, outputBitDepth, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a WAV file at " + juce::String (sampleRate) + " Hz";
        return false;
    }
    (void) stream.release(); // the writer owns it now

    OfflinePlayHead playHead (sampleRate, options.bpm);
    instance->setPlayHead (&playHead);
    instance->setNonRealtime (true);
    instance->prepareToPlay (sampleRate, blockSize);

    const auto inputLength = reader->lengthInSamples;
    // The tail is clamped to 0 through maximumTailSeconds; for example, 2.5 seconds at 48000 Hz
    // adds 120000 silent input samples, during which the plug-in's own tail is heard.
    const auto tailLength = (juce::int64) (juce::jlimit (0.0, maximumTailSeconds, options.tailSeconds) * sampleRate);
    const auto totalLength = inputLength + tailLength;
    // Progress is reported only for renders longer than progressAfterSeconds.
    const bool reportProgress = options.progress != nullptr && (double) totalLength > progressAfterSeconds * sampleRate;
    int progressShown = 0;

    juce::AudioBuffer<float> fileBlock (inputChannels, blockSize);
    // There are at least two channels for the stereo output. Mono input fills channel 0 only, and
    // every other channel starts cleared.
    juce::AudioBuffer<float> buffer (juce::jmax (outputChannels, instance->getTotalNumInputChannels()), blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 done = 0; done < totalLength;)
    {
        const auto n = (int) juce::jmin ((juce::int64) blockSize, totalLength - done);
        // The final block may be shorter than blockSize; setSize keeps the allocation and only
        // changes the sample count.
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        buffer.clear();

        if (done < inputLength)
        {
            const auto fromFile = (int) juce::jmin ((juce::int64) n, inputLength - done);
            fileBlock.setSize (inputChannels, fromFile, false, false, true);
            // The right channel of the reader is used only for stereo input; the read starts at
            // file position done.
            reader->read (&fileBlock, 0, fromFile, done, true, inputChannels > 1);
            for (int ch = 0; ch < inputChannels; ++ch)
                buffer.copyFrom (ch, 0, fileBlock, ch, 0, fromFile);
        }

        midi.clear();
        instance->processBlock (buffer, midi);
        writer->writeFromAudioSampleBuffer (buffer, 0, n);

        done += n;
        playHead.position = done;

        if (reportProgress)
        {
            // The block is scaled to one of 20 steps, so the callback runs at most 20 times; for
            // example, done 50000 of 1000000 is step 1.
            const auto step = (int) (done * progressSteps / totalLength);
            if (step > progressShown)
            {
                progressShown = step;
                options.progress ((double) done / (double) totalLength);
            }
        }
    }

    instance->releaseResources();
    instance->setPlayHead (nullptr);

    // The header is completed only after the writer has closed the file, once its own header is
    // final; a completion that fails still leaves a playable file.
    writer.reset(); // finishes the file
    (void) FloatWavHeader::complete (options.output);
    return true;
}
