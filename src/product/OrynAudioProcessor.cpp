/*
 * Connects the plug-in base to the Oryn engine. The constructor looks up one atomic value per
 * parameter-table row, and readEngineParameters turns those into a plain EngineParameters on each
 * call, lock-free. prepareEngine and processEngine pass that snapshot and the host playhead to the
 * engine. createPluginFilter is the host's entry point and attaches parameter listeners before
 * returning the processor.
 */
#include "OrynAudioProcessor.h"

#include "OrynParams.h"
#include "OrynProductInfo.h"
#include "editor/OrynAudioProcessorEditor.h"
#include "presets/PresetFolders.h"

namespace
{
constexpr const char* releaseNotesPath = "/releaseNotes/oryn";
constexpr const char* productPagePath = "/product/oryn";
constexpr const char* interfaceLanguage = "en";
} // namespace

mv::pluginCore::PresetLocations OrynAudioProcessor::makePresetLocations()
{
    const auto& product = OrynProductInfo::get();
    return mv::pluginCore::PresetFolders::makeLocations (product.makerName, product.productName, presetExtension);
}

OrynAudioProcessor::OrynAudioProcessor()
    : PluginProcessor (OrynProductInfo::get(), OrynParams::createParameterLayout(), makePresetLocations()),
      engine (std::make_unique<OrynEngine>())
{
    auto& state = getParameterState();

    // parameterValues and rows have the same length, so index i pairs each pointer with row i; a
    // null pointer, for an ID the state does not know, leaves that field at its default when read.
    for (size_t i = 0; i < parameterValues.size(); ++i)
        parameterValues[i] = state.getRawParameterValue (OrynParameterTable::rows[i].id);

    engine->setHostIsAbletonLive (juce::PluginHostType().isAbletonLive());
    getLocalisedStringsManager().setLanguage (interfaceLanguage);
}

OrynAudioProcessor::~OrynAudioProcessor()
{
    // The engine goes first, before the base takes down the parameters it reads.
    engine.reset();
}

EngineParameters OrynAudioProcessor::readEngineParameters() const noexcept
{
    // Starting from the table defaults means a field with no parameter pointer keeps its default
    // rather than zero.
    auto values = OrynParameterTable::engineDefaults;

    for (size_t i = 0; i < parameterValues.size(); ++i)
        if (const auto* value = parameterValues[i])
            values.*OrynParameterTable::rows[i].engineField = value->load (std::memory_order_relaxed);

    return values;
}

double OrynAudioProcessor::getTailLengthSeconds() const
{
    // A frozen reverb never decays.
    return std::numeric_limits<double>::infinity();
}

bool OrynAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono in, stereo out is accepted; any output other than stereo is rejected.
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    const auto input = layouts.getMainInputChannelSet();
    return input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono();
}

void OrynAudioProcessor::reset()
{
    // The engine is null only once the destructor has reset it.
    if (engine != nullptr)
        engine->reset();
}

juce::String OrynAudioProcessor::getReleaseNotesURL() const
{
    return juce::String (ORYN_MAKER_SITE) + releaseNotesPath;
}

juce::String OrynAudioProcessor::getProductPageURL() const
{
    return juce::String (ORYN_MAKER_SITE) + productPagePath;
}

void OrynAudioProcessor::prepareEngine (double sampleRate, int maximumBlockSize)
{
    engine->prepare (maximumBlockSize, sampleRate, readEngineParameters(), getPlayHead());
}

void OrynAudioProcessor::processEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // MIDI is not used.
    engine->process (buffer, getTotalNumInputChannels(), getTotalNumOutputChannels(), readEngineParameters(), getPlayHead());
}

juce::String OrynAudioProcessor::getVersionText() const
{
    return "v" + getVersionString (false) + " - " + getFormatText();
}

juce::AudioProcessorEditor* OrynAudioProcessor::createEditorInstance()
{
    return new OrynAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new OrynAudioProcessor();
    processor->attachParameterListeners();
    return processor;
}
