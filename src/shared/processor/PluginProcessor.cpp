/*
 * Implements the shared audio processor, which owns the parameter tree, a data tree, a settings
 * tree and the preset manager, and converts them to and from one XML state. Host state passes
 * through getStateInformation and setStateInformation with editor state included, while presets
 * use createStateXml and setStateFromXml without it. Every parameter change marks the preset dirty
 * through listeners that attachParameterListeners registers. Each load asks the audio thread for a
 * reset at its next block. Bypassed audio runs through a delay line sized to the reported latency.
 */
#include "PluginProcessor.h"

#include "EditorSizing.h"
#include "StateChunk.h"
#include "ValueTreeMerge.h"
#include "presets/PresetFolders.h"
#include "presets/PresetReference.h"

namespace mv::pluginCore
{
namespace
{
    const juce::Identifier parametersType{ "PARAMS" };
    const juce::Identifier parameterType{ "PARAM" };
    const juce::Identifier idAttribute{ "id" };
    const juce::Identifier valueAttribute{ "value" };

    constexpr const char* versionAttribute = "version";
    constexpr const char* editorWidthAttribute = "pluginEditorWidth";
    constexpr const char* editorHeightAttribute = "pluginEditorHeight";
    constexpr const char* lockedParamsAttribute = "lockedParams";
    constexpr const char* lockedParamsSeparator = ";";
    constexpr const char* dataTag = "Data";
    constexpr const char* settingsTag = "Settings";

    const juce::Identifier defaultWidthKey{ "defaultWidth" };
    const juce::Identifier defaultHeightKey{ "defaultHeight" };

    // Tags are matched ignoring case, so a state whose tags differ only in case still loads.
    const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;
        return nullptr;
    }
} // namespace

juce::AudioProcessor::BusesProperties PluginProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

PluginProcessor::PluginProcessor (const ProductInfo& product,
                                  juce::AudioProcessorValueTreeState::ParameterLayout layout,
                                  const PresetLocations& presetLocations,
                                  TreeCallback dataTreeInitialiser,
                                  TreeCallback settingsTreeInitialiser)
    : juce::AudioProcessor (makeBuses()),
      productInfo (product),
      parameters (*this, &undoManager, parametersType, std::move (layout)),
      localisedStrings (productInfo.translations),
      settings (SharedSettings::acquireSettings (productInfo.makerName, productInfo.productName)),
      presetsManager (*this, presetLocations)
{
    // The folders exist before anything can list presets or save them.
    PresetFolders::createFolders (presetLocations);

    // Both initialisers are optional; an empty callback leaves its tree empty.
    if (dataTreeInitialiser)
        dataTreeInitialiser (dataTree);
    if (settingsTreeInitialiser)
        settingsTreeInitialiser (settingsTree);
}

PluginProcessor::~PluginProcessor()
{
    // Unregisters this object from each parameter with an ID before the members are destroyed.
    for (auto* p : getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            parameters.removeParameterListener (withID->paramID, this);

    bypassDelay.reset();
    SharedSettings::releaseSettings();
}

void PluginProcessor::attachParameterListeners()
{
    // This must run after the parameters exist. Parameters with an empty ID get no listener.
    for (auto* p : getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            if (withID->paramID.isNotEmpty())
                parameters.addParameterListener (withID->paramID, this);
}

void PluginProcessor::parameterChanged (const juce::String&, float)
{
    // The ID and value are ignored: any change marks the preset dirty, on whichever thread it
    // arrives.
    presetsManager.markDirty();
}

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    prepareEngine (sampleRate, maximumExpectedSamplesPerBlock);

    const juce::dsp::ProcessSpec spec{ sampleRate,
                                       (juce::uint32) juce::jmax (0, maximumExpectedSamplesPerBlock),
                                       (juce::uint32) juce::jmax (0, getTotalNumOutputChannels()) };
    // A negative latency from the engine counts as zero.
    const auto latency = juce::jmax (0, getMaximumLatencySamples (spec));

    // The delay line is rebuilt only when the latency grows, so its capacity never shrinks. For
    // example, latency 64 followed by 32 keeps the line built for 64.
    if (bypassDelay == nullptr || latency > maximumLatency)
    {
        maximumLatency = latency;
        bypassDelay = std::make_unique<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None>> (latency);
    }

    // prepare runs on every call, which also clears the samples the line held.
    bypassDelay->prepare (spec);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    bool expected = true;
    // The compare-exchange tests the flag and clears it in one step, so a reset requested by
    // setStateFromXml on another thread runs once, before the next block is processed.
    if (resetRequested.compare_exchange_strong (expected, false))
        reset();

    processEngine (buffer, midi);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Before the first prepareToPlay there is no delay line, and the buffer passes through
    // unchanged.
    if (bypassDelay == nullptr)
        return;

    const auto capacityLimit = juce::jmax (0, bypassDelay->getMaximumDelayInSamples());
    // The host's latency is clamped into the line's capacity, so a latency larger than the line
    // was built for is delayed only by that capacity.
    const auto latency = juce::jlimit (0, capacityLimit, getLatencySamples());

    if (! juce::approximatelyEqual (bypassDelay->getDelay(), (float) latency))
        bypassDelay->setDelay ((float) latency);

    const auto channels = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            bypassDelay->pushSample (ch, samples[i]);
            samples[i] = bypassDelay->popSample (ch);
        }
    }
}

//==============================================================================
juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    auto* editor = createEditorInstance();
    if (editor == nullptr)
        return nullptr;

    // Each dimension comes from the host state first, then from the default saved in settings,
    // then from the product default. For example, editorWidth -1 with a saved defaultWidth of 800
    // gives 800, and no saved value, read as -1, gives defaultEditorWidth.
    const auto remembered = [this] (int stored, const juce::Identifier& key, int fallback)
    {
        if (stored > 0)
            return stored;
        const auto fromSettings = settings->getValue (key, "-1").getIntValue();
        return fromSettings >= 1 ? fromSettings : fallback;
    };

    const auto width = remembered (editorWidth, defaultWidthKey, defaultEditorWidth);
    const auto height = remembered (editorHeight, defaultHeightKey, defaultEditorHeight);
    editor->setBounds (editor->getX(), editor->getY(), width, height);

    auto* sizing = dynamic_cast<EditorSizing*> (editor);
    // Limits and ratio are applied before checkComponentBounds, so the remembered size is clamped
    // into them. An editor without EditorSizing only has its existing constrainer checked.
    if (auto* constrainer = editor->getConstrainer())
    {
        if (sizing != nullptr)
        {
            const auto limits = sizing->getSizeLimits();
            constrainer->setSizeLimits (limits.minimumWidth, limits.minimumHeight, limits.maximumWidth, limits.maximumHeight);
            constrainer->setFixedAspectRatio (sizing->getAspectRatio());
        }
        constrainer->checkComponentBounds (editor);
    }

    editor->sendLookAndFeelChange();

    if (sizing != nullptr)
        sizing->setInitialised();
    return editor;
}

//==============================================================================
juce::String PluginProcessor::getVersionString (bool removeWhitespace) const
{
    auto version = productInfo.versionString;

    // For example, "1.2" with beta number 3 gives "1.2 beta 3", or "1.2beta3" when whitespace is
    // removed.
    if (isBetaVersion())
    {
        version << " beta";
        if (getBetaNumber() > 0)
            version << " " << getBetaNumber();
    }

    if (removeWhitespace)
        version = version.removeCharacters (" \n\r\t");

    return version;
}

juce::String PluginProcessor::getFormatText() const
{
    juce::String text (juce::AudioProcessor::getWrapperTypeDescription (wrapperType));
    if (isBetaVersion())
        text << " Beta";
    return text;
}

juce::String PluginProcessor::getVersionText() const
{
    auto text = getName() + " - " + getFormatText();
    text << " \n\n"
         << TRANS ("version") << " " << getVersionString (false) << "  (" << __DATE__ << ")";
    return text;
}

juce::String PluginProcessor::getStateRootTag() const
{
    // setStateFromXml accepts only a root with this tag, ignoring case, so a state from a product
    // with a different name applies nothing.
    return getName().removeCharacters (" _-:");
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto xml = createStateXml (true);
    // Locked IDs and the preset reference go only into the host state; createStateXml, which
    // presets use, adds neither.
    xml->setAttribute (lockedParamsAttribute, lockedParams.joinIntoString (lockedParamsSeparator));
    PresetReference::write (*xml, presetsManager);
    StateChunk::write (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateChunk::read (data, sizeInBytes);
    if (xml == nullptr)
        return;

    // The reference is read first, because applying the values below marks the preset dirty
    // through the parameter listeners; the stored flag is put back afterwards.
    const bool restoreDirty = PresetReference::read (*xml, presetsManager);
    setStateFromXml (*xml, true);

    if (restoreDirty)
        PresetReference::restoreDirtyFlag (*xml, presetsManager);

    // The locks in effect during this load are the previous ones; this state's list takes over
    // only for later loads.
    lockedParams = juce::StringArray::fromTokens (xml->getStringAttribute (lockedParamsAttribute), lockedParamsSeparator, {});
}

std::unique_ptr<juce::XmlElement> PluginProcessor::createStateXml (bool includeEditorState)
{
    auto xml = std::make_unique<juce::XmlElement> (getStateRootTag());
    xml->setAttribute (versionAttribute, getVersionString (false));

    if (auto paramsXml = parameters.copyState().createXml())
        xml->addChildElement (paramsXml.release());

    if (includeEditorState)
    {
        // Sizes are written only once known; -1 or 0 means no editor size was recorded.
        if (editorWidth > 0)
            xml->setAttribute (editorWidthAttribute, editorWidth);
        if (editorHeight > 0)
            xml->setAttribute (editorHeightAttribute, editorHeight);

        if (auto settingsXml = settingsTree.createXml())
            xml->addChildElement (settingsXml.release());
    }

    // An empty data tree is left out, so a product without data writes no Data element.
    if (dataTree.getNumProperties() > 0 || dataTree.getNumChildren() > 0)
        if (auto dataXml = dataTree.createXml())
            xml->addChildElement (dataXml.release());

    return xml;
}

void PluginProcessor::setStateFromXml (const juce::XmlElement& element, bool includeEditorState)
{
    if (! element.getTagName().equalsIgnoreCase (getStateRootTag()))
        return;

    if (includeEditorState)
    {
        // A missing attribute sets -1, which createEditor reads as no remembered size.
        editorWidth = element.getIntAttribute (editorWidthAttribute, -1);
        editorHeight = element.getIntAttribute (editorHeightAttribute, -1);
    }

    if (const auto* paramsXml = findChildIgnoringCase (element, parametersType.toString()))
        applyParameterTree (*paramsXml);

    if (const auto* dataXml = findChildIgnoringCase (element, dataTag))
    {
        auto incoming = juce::ValueTree::fromXml (*dataXml);
        // dataTreeAboutToLoad may adjust the incoming tree before it is merged into the live one.
        dataTreeAboutToLoad (incoming);
        ValueTreeMerge::merge (dataTree, incoming);
    }

    if (includeEditorState)
    {
        if (const auto* settingsXml = findChildIgnoringCase (element, settingsTag))
        {
            auto incoming = juce::ValueTree::fromXml (*settingsXml);
            settingsTreeAboutToLoad (incoming);
            ValueTreeMerge::merge (settingsTree, incoming);
        }
    }

    // The reset is left to the audio thread, which performs it at the start of its next
    // processBlock.
    resetRequested.exchange (true);
}

void PluginProcessor::applyParameterTree (const juce::XmlElement& paramsXml)
{
    // Rebuild the tree from what is valid: known IDs once each, finite values clamped into
    // range. A parameter without a usable value returns to its default.
    juce::ValueTree incoming (parametersType);
    juce::StringArray seen;

    for (auto* child : paramsXml.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (parameterType.toString()))
            continue;

        const auto id = child->getStringAttribute (idAttribute);
        auto* parameter = parameters.getParameter (id);
        // Unknown IDs are dropped, and for a repeated ID the first entry wins.
        if (parameter == nullptr || seen.contains (id))
            continue;

        seen.add (id);
        juce::ValueTree param (parameterType);
        param.setProperty (idAttribute, id, nullptr);

        if (child->hasAttribute (valueAttribute.toString()))
        {
            // The value is clamped into the range's plain limits; for example, 150 in a 0 to 100
            // range is stored as 100.
            const auto value = child->getStringAttribute (valueAttribute).getFloatValue();
            if (! std::isnan (value))
                param.setProperty (valueAttribute, parameter->getNormalisableRange().getRange().clipValue (value), nullptr);
        }

        incoming.appendChild (param, nullptr);
    }

    struct Recorded
    {
        juce::RangedAudioParameter* parameter;
        float plainValue;
    };
    std::vector<Recorded> recorded;

    // The plain values of locked parameters are recorded before replaceState; locked IDs with no
    // matching parameter are ignored.
    for (const auto& id : lockedParams)
        if (auto* parameter = parameters.getParameter (id))
            recorded.push_back ({ parameter, parameter->convertFrom0to1 (parameter->getValue()) });

    parameters.replaceState (incoming);

    for (const auto& r : recorded)
    {
        // Each locked value is written back inside a gesture so the host sees the change,
        // overriding whatever the state set.
        r.parameter->beginChangeGesture();
        r.parameter->setValueNotifyingHost (r.parameter->convertTo0to1 (r.plainValue));
        r.parameter->endChangeGesture();
    }
}
} // namespace mv::pluginCore
