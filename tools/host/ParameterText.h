#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** Reads a command-line value for a hosted parameter, strictly.

    A plug-in's own text conversion is lenient by design (an automation text it cannot read
    becomes some value), but a command-line user must never get a silent wrong render: here
    a text is accepted only when it names one of a stepped parameter's values, or is a
    number (optionally followed by the unit) inside a continuous parameter's range.
*/
struct ParameterText
{
    /** The normalised value for the text, or nothing when the parameter cannot take it. */
    static std::optional<float> read (juce::AudioProcessorParameter& parameter, const juce::String& text);

    /** What the parameter takes, for messages and help: "0 to 100 %", "Free, Synced (or 0/1)". */
    static juce::String acceptedValues (juce::AudioProcessorParameter& parameter);

    struct NamedValue
    {
        juce::String text;
        float normalised;
    };

    /** The values of a stepped or named parameter in order, each with a normalised value
        that shows its text; empty for a numeric continuous one. */
    static std::vector<NamedValue> namedValues (juce::AudioProcessorParameter& parameter);

    /** The texts of namedValues(). */
    static juce::StringArray stepTexts (juce::AudioProcessorParameter& parameter);

    /** A plain decimal number and nothing else ("70", "-6.5", "1e3"); not "70abc", "0x10", "nan". */
    static std::optional<double> plainNumber (const juce::String& text);

    /** Stepped parameters with more values than this are treated as continuous. */
    static constexpr int maximumListedSteps = 128;

    /** Points at which a named parameter's texts are read: enough for the listed steps. */
    static constexpr int scanPoints = 16 * maximumListedSteps;
};
