/*
 * Declares an abstract processor base that hosts talk to, while each product supplies the engine,
 * the editor, its links and its parameter layout through pure virtual methods and constructor
 * arguments. Parameters live in a value-tree parameter state that shares the processor's undo
 * manager. That state sits beside free-form "Data" and "Settings" trees, presets, a language
 * manager and settings. Host state and presets pass through the XML of the StateXmlSource
 * overrides. Subclasses can adjust the trees through the two no-op hooks.
 */
#pragma once

#include "ProductInfo.h"
#include "presets/PresetLocations.h"
#include "presets/PresetsManager.h"
#include "presets/StateXmlSource.h"
#include "services/LocalisedStringsManager.h"
#include "services/SharedSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace mv::pluginCore
{
/** The maker's processor base: parameter state, presets, settings, host state and the
    processing frame around a product's engine. The product describes itself with a
    ProductInfo (names, version, translations). */
class PluginProcessor : public juce::AudioProcessor,
                        public StateXmlSource,
                        private juce::AudioProcessorValueTreeState::Listener
{
public:
    using TreeCallback = std::function<void (juce::ValueTree&)>;

    // The two tree callbacks default to empty std::function objects, so a product may pass
    // neither.
    PluginProcessor (const ProductInfo& product,
                     juce::AudioProcessorValueTreeState::ParameterLayout layout,
                     const PresetLocations& presetLocations,
                     TreeCallback dataTreeInitialiser = {},
                     TreeCallback settingsTreeInitialiser = {});
    ~PluginProcessor() override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    // These float overrides would hide the base's double overloads; the using-declarations below
    // keep those visible.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    /** The product's name. */
    const juce::String getName() const override { return productInfo.productName; }

    // MIDI may arrive in the buffer handed to processBlock, but the processor reports no MIDI
    // output and is not a MIDI-only effect.
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // One program, named so that hosts listing programs show no blank entry; presets
    // are not programs.
    int getNumPrograms() override { return 1; }
    // Program index 0 is the only one; setCurrentProgram and changeProgramName ignore their
    // arguments, and any other index gets an empty name.
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override { return index == 0 ? juce::String (defaultProgramName) : juce::String(); }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    virtual void attachParameterListeners();
    // Any of these pure virtuals left unimplemented keeps a product class abstract.
    virtual juce::String getReleaseNotesURL() const = 0;
    virtual juce::String getProductPageURL() const = 0;
    virtual void prepareEngine (double sampleRate, int maximumBlockSize) = 0;
    virtual int getMaximumLatencySamples (juce::dsp::ProcessSpec spec) = 0;
    virtual void processEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual juce::String getVersionText() const;
    virtual juce::String getVersionString (bool removeWhitespace) const;
    // Defaults describe a release build; a beta override also changes getFormatText's " Beta"
    // suffix.
    virtual bool isBetaVersion() const { return false; }
    virtual int getBetaNumber() const { return 0; }
    virtual juce::AudioProcessorEditor* createEditorInstance() = 0;
    std::unique_ptr<juce::XmlElement> createStateXml (bool includeEditorState) override;
    void setStateFromXml (const juce::XmlElement& element, bool includeEditorState) override;
    // Both hooks have empty bodies, so overriding them is optional.
    virtual void dataTreeAboutToLoad (juce::ValueTree&) {}
    virtual void settingsTreeAboutToLoad (juce::ValueTree&) {}

    //==============================================================================
    const ProductInfo& getProductInfo() const noexcept { return productInfo; }
    // These return references to the members, so callers share the processor's live objects rather
    // than copies.
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    PresetsManager& getPresetsManager() noexcept { return presetsManager; }
    LocalisedStringsManager& getLocalisedStringsManager() noexcept { return localisedStrings; }
    // Dereferences settings without a check, so a call needs that pointer to have been set from
    // its initial nullptr.
    SharedSettings& getSettings() noexcept { return *settings; }
    juce::ValueTree& getDataTree() noexcept { return dataTree; }
    juce::ValueTree& getSettingsTree() noexcept { return settingsTree; }

    juce::StringArray& getLockedParams() noexcept { return lockedParams; }
    const juce::StringArray& getLockedParams() const noexcept { return lockedParams; }

    int getEditorWidth() const noexcept { return editorWidth; }
    int getEditorHeight() const noexcept { return editorHeight; }
    // Stores both values as given, with no range check; before any call both read -1, not the
    // default size constants.
    void setEditorSize (int width, int height) noexcept
    {
        editorWidth = width;
        editorHeight = height;
    }

    /** True while a newly applied state waits for the engine reset of the next block. */
    bool isResetPending() const noexcept { return resetRequested.load(); }

    /** The root tag of state and preset XML: the plug-in name without " _-:". */
    juce::String getStateRootTag() const;

    // Also the name getProgramName returns for index 0.
    static constexpr const char* defaultProgramName = "Default";
    static constexpr int defaultEditorWidth = 1050;
    static constexpr int defaultEditorHeight = 900;

protected:
    /** The plug-in format of this instance ("VST3"), with " Beta" for a beta build. */
    juce::String getFormatText() const;

private:
    static BusesProperties makeBuses();
    // Private like the Listener base, so outside code cannot call it through this class.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyParameterTree (const juce::XmlElement& paramsXml);

    // Held by value and const, so the caller's ProductInfo need not outlive the processor.
    const ProductInfo productInfo;
    // Declared before the parameter state, which keeps a pointer to it for its whole life.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    // Types "Data" and "Settings" name the root nodes of these two trees.
    juce::ValueTree dataTree{ "Data" };
    juce::ValueTree settingsTree{ "Settings" };
    LocalisedStringsManager localisedStrings;
    SharedSettings* settings = nullptr;
    PresetsManager presetsManager;
    int editorWidth = -1, editorHeight = -1;
    juce::StringArray lockedParams;
    // Atomic so isResetPending can read the flag on one thread while another writes it.
    std::atomic<bool> resetRequested{ false };
    int maximumLatency = 0;
    // Interpolation type None delays by whole samples only; the pointer is empty until something
    // creates the line.
    std::unique_ptr<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None>> bypassDelay;

    // Copying would duplicate the parameter state and trees, so it is disallowed.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
} // namespace mv::pluginCore
