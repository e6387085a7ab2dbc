/*
 * Turns a command-line value into a normalised parameter value, accepting only texts the parameter
 * itself displays or plain numbers inside its displayed range. namedValues does the main work: a
 * discrete parameter with few steps has each step's text read, and a continuous one whose end
 * texts are not numbers has its range sampled for runs of equal text. read, stepTexts and
 * acceptedValues all build on namedValues, so a parameter with named values is matched by text and
 * any other by number. plainNumber and withoutUnit serve the number path.
 */
#include "ParameterText.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Buffer length passed to every getText call; longer texts come back cut to this length.
constexpr int textLength = 64;
// For ends of -60 and 12 the width is 72, so a number up to 7.2e-5 past either end still counts as
// inside.
constexpr double rangeTolerance = 1.0e-6; // relative to the range's width

// The unit is stripped only when the text ends with it, ignoring case: "70 %" or "70%" with label
// "%" both give "70", while a blank label leaves the text unchanged.
juce::String withoutUnit (const juce::String& text, const juce::String& label)
{
    const auto unit = label.trim();
    if (unit.isNotEmpty() && text.endsWithIgnoreCase (unit))
        return text.dropLastCharacters (unit.length()).trim();
    return text;
}

// Only these exact texts count, ignoring case for the words; "yes" or "2" are neither on nor off.
bool isOnWord (const juce::String& text)
{
    return text == "1" || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("on");
}

bool isOffWord (const juce::String& text)
{
    return text == "0" || text.equalsIgnoreCase ("false") || text.equalsIgnoreCase ("off");
}
} // namespace

std::optional<double> ParameterText::plainNumber (const juce::String& text)
{
    // strtod alone would also take hexadecimal, "inf" and "nan".
    if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    // After the character check only ASCII remains, so byte and character counts agree when the
    // end pointer is compared.
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);
    // strtod must consume the whole text: "7.5.1" stops after "7.5" and "." consumes nothing, so
    // both are refused; "1e999" overflows to infinity and is refused by isfinite.
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::vector<ParameterText::NamedValue> ParameterText::namedValues (juce::AudioProcessorParameter& parameter)
{
    std::vector<NamedValue> values;
    const auto steps = parameter.getNumSteps();
    // Steps are spread evenly over 0..1; with 3 steps the values are 0, 0.5 and 1. A discrete
    // parameter with more than maximumListedSteps falls through to the scan below.
    if (parameter.isDiscrete() && steps >= 2 && steps <= maximumListedSteps)
    {
        for (int i = 0; i < steps; ++i)
        {
            const auto normalised = (float) i / (float) (steps - 1);
            values.push_back ({ parameter.getText (normalised, textLength).trim(), normalised });
        }
        return values;
    }

    // A plug-in's whole-number parameter with names ("+5th", "1/16") reaches a host as a
    // continuous one; its texts are found by walking the normalised range.
    const auto label = parameter.getLabel();
    // If either end, without its unit, reads as a plain number ("0 %" to "100 %"), the parameter
    // is numeric, and the empty result sends read to its range path.
    if (plainNumber (withoutUnit (parameter.getText (0.0f, textLength).trim(), label))
        || plainNumber (withoutUnit (parameter.getText (1.0f, textLength).trim(), label)))
        return {};

    // The normalised value at which the current run of equal texts began.
    float runStart = 0.0f;
    // There are scanPoints + 1 samples, both ends included, so with 2048 points each step is about
    // 0.00049 wide.
    for (int k = 0; k <= scanPoints; ++k)
    {
        const auto normalised = (float) k / (float) scanPoints;
        const auto text = parameter.getText (normalised, textLength).trim();
        // Only adjacent equal texts merge; a text that comes back after a different one is listed
        // again.
        if (! values.empty() && values.back().text == text)
        {
            // A text seen from k = 0 to k = 127 spans 0 to 0.0620 and is stored at about 0.031.
            values.back().normalised = 0.5f * (runStart + normalised); // the middle of its run
            continue;
        }
        // A text beyond the listed limit returns empty, so read treats the parameter as numeric.
        if ((int) values.size() == maximumListedSteps)
            return {};
        runStart = normalised;
        values.push_back ({ text, normalised });
    }
    return values;
}

juce::StringArray ParameterText::stepTexts (juce::AudioProcessorParameter& parameter)
{
    juce::StringArray texts;
    for (const auto& value : namedValues (parameter))
        texts.add (value.text);
    return texts;
}

std::optional<float> ParameterText::read (juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto typed = text.trim();
    if (typed.isEmpty())
        return std::nullopt;

    // With named values, only those texts are accepted, ignoring case, so a number is refused
    // unless it is itself one of the texts.
    if (const auto values = namedValues (parameter); ! values.empty())
    {
        for (const auto& value : values)
            if (value.text.equalsIgnoreCase (typed))
                return value.normalised;

        // On and off words apply only to two-valued lists and only after the texts themselves, so
        // "1" maps to the second entry at normalised 1.
        if (values.size() == 2 && (isOnWord (typed) || isOffWord (typed)))
            return isOnWord (typed) ? 1.0f : 0.0f;

        return std::nullopt;
    }

    // The ends may have texts of their own ("-inf"); a number beyond such an end is open.
    const auto label = parameter.getLabel();
    const auto minimumText = parameter.getText (0.0f, textLength).trim();
    const auto maximumText = parameter.getText (1.0f, textLength).trim();
    // A text equal to an end's text, with or without its unit, maps exactly to that end, so "-inf"
    // is taken although it is not a plain number.
    if (typed.equalsIgnoreCase (minimumText) || typed.equalsIgnoreCase (withoutUnit (minimumText, label)))
        return 0.0f;
    if (typed.equalsIgnoreCase (maximumText) || typed.equalsIgnoreCase (withoutUnit (maximumText, label)))
        return 1.0f;

    const auto numberText = withoutUnit (typed, label);
    const auto number = plainNumber (numberText);
    if (! number)
        return std::nullopt;

    // An end that is not a number leaves that side open: with ends "-inf dB" and "12 dB", lowest
    // is minus infinity and highest is 12.
    const auto lowest = plainNumber (withoutUnit (minimumText, label)).value_or (-HUGE_VAL);
    const auto highest = plainNumber (withoutUnit (maximumText, label)).value_or (HUGE_VAL);
    // With an open side the width is infinite and the slack is zero; ends of 20 and 20000 give a
    // slack of about 0.02.
    const auto slack = std::isfinite (highest - lowest) ? rangeTolerance * (highest - lowest) : 0.0;
    if (*number < lowest - slack || *number > highest + slack)
        return std::nullopt;

    // The plug-in converts the number text itself; the result is clamped because the range check
    // lets values through up to the slack past the ends.
    return juce::jlimit (0.0f, 1.0f, parameter.getValueForText (numberText));
}

juce::String ParameterText::acceptedValues (juce::AudioProcessorParameter& parameter)
{
    if (const auto texts = stepTexts (parameter); ! texts.isEmpty())
        return texts.joinIntoString (", ") + (texts.size() == 2 ? " (or 0/1)" : "");

    const auto label = parameter.getLabel().trim();
    const auto minimumText = withoutUnit (parameter.getText (0.0f, textLength).trim(), label);
    const auto maximumText = withoutUnit (parameter.getText (1.0f, textLength).trim(), label);
    // A blank label adds nothing, so the text ends at the maximum with no trailing space.
    return minimumText + " to " + maximumText + (label.isEmpty() ? juce::String() : " " + label);
}
