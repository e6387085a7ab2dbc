/*
 * Builds the host parameter layout from the rows of OrynParameterTable. Each row becomes a bool,
 * int or float parameter according to its type, and gets text conversion functions according to
 * its text kind. Toggles get exact-match on/off texts, interval rows share one list of interval
 * names, note rows go through ParamSpecialTextHelper, and continuous rows get decimal, decibel or
 * frequency-shift texts. The interval and note name lists are built once, on first use, and the
 * same lists are reused by every later call.
 */
#include "OrynParams.h"

#include "OrynEngine.h"
#include "parameters/ParamSpecialTextHelper.h"
#include "parameters/ParamTextHelpers.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Row = OrynParameterTable::Row;
using Text = OrynParameterTable::Text;

// idFor pairs every parameter ID with this same version hint.
constexpr int parameterVersionHint = 1;

// Frequency-shift text thresholds, in hertz.
constexpr float wholeHertzFrom = 10.0f;
constexpr float oneDecimalFrom = 1.0f;
// Values this close to zero print as "0" instead of going through two-decimal formatting, so
// rounding leftovers near zero read as a plain zero.
constexpr float zeroWithin = 0.0001f;

// "-inf" shows exactly where the engine goes silent.
static_assert (OrynParameterTable::decibels.start == OrynEngine::silenceDb);

// The row's id text becomes the ID, and the version hint is always the constant above.
juce::ParameterID idFor (const Row& row) { return { row.id, parameterVersionHint }; }

// Without skew the mapping stays linear. With skew, setSkewForCentre puts r.centre at normalised
// 0.5; for example, a 20 to 20000 range with centre 1000 puts 1000 halfway along the host's
// control.
juce::NormalisableRange<float> rangeFor (const OrynParameterTable::Range& r)
{
    juce::NormalisableRange<float> range (r.start, r.end);

    if (r.skewed)
        range.setSkewForCentre (r.centre);

    return range;
}

/** Bool texts: reading gives true only for the exact "on" text. */
juce::AudioParameterBoolAttributes toggleTexts (const OrynParameterTable::ToggleTexts& texts)
{
    // Both texts become juce::String values that the lambdas capture by value, so each lambda
    // carries its own copies.
    const juce::String onText (texts.on), offText (texts.off);

    // Reading compares exactly, case included. Only text equal to the on text gives true; anything
    // else, including the off text or a typo, reads as false.
    return juce::AudioParameterBoolAttributes()
        .withStringFromValueFunction ([onText, offText] (bool value, int)
                                      { return value ? onText : offText; })
        .withValueFromStringFunction ([onText] (const juce::String& text)
                                      { return text == onText; });
}

juce::AudioParameterIntAttributes intervalTexts()
{
    // The names are captured by value, and an index into them is the parameter value.
    const auto names = OrynParams::getIntervalNames();
    const auto maxIndex = names.size() - 1;

    // Writing an index outside 0..maxIndex gives an empty string. Reading text that is not in the
    // list makes indexOf return -1, which the clamp turns into 0, the first interval.
    return juce::AudioParameterIntAttributes()
        .withStringFromValueFunction ([names, maxIndex] (int value, int)
                                      { return juce::isPositiveAndNotGreaterThan (value, maxIndex) ? names[value] : juce::String(); })
        .withValueFromStringFunction ([names, maxIndex] (const juce::String& text)
                                      { return juce::jmin (juce::jmax (0, names.indexOf (text)), maxIndex); });
}

juce::AudioParameterIntAttributes noteTexts (const Row& row)
{
    // Note index i maps to the i-th name in table order, and the helper gets the row's range
    // truncated to ints.
    std::map<int, juce::String> texts;
    const auto& names = OrynParams::getNoteNames();
    for (int i = 0; i < names.size(); ++i)
        texts[i] = names[i];

    const mv::pluginCore::ParamSpecialTextHelper<int> helper ({ (int) row.range.start, (int) row.range.end }, 0, std::move (texts));

    return juce::AudioParameterIntAttributes()
        .withStringFromValueFunction ([helper] (int value, int maximumLength)
                                      { return helper (value, maximumLength); })
        .withValueFromStringFunction ([helper] (const juce::String& text)
                                      { return helper (text); });
}

juce::AudioParameterFloatAttributes floatTexts (const Row& row)
{
    using namespace mv::pluginCore;

    // The text kind, not the parameter type, picks the formatting, so decimals0 and decimals1 rows
    // differ only in how many decimals are shown.
    switch (row.text)
    {
        case Text::decimals0:
            return getFloatParameterAttributesWithNDecimals (0).withLabel (row.label);
        case Text::decimals1:
            return getFloatParameterAttributesWithNDecimals (1).withLabel (row.label);
        case Text::decibels:
            // The row's range start is the value shown with the infinity text; the static_assert
            // above ties that start to the engine's silence level.
            return getFloatParameterAttributesWithInfinityText (row.range.start).withLabel (row.label);
        case Text::frequencyShift:
            // No reading of its own: the framework reads the number.
            return juce::AudioParameterFloatAttributes().withLabel (row.label).withStringFromValueFunction ([] (float v, int)
                                                                                                            { return OrynParams::frequencyShiftText (v); });
        case Text::toggle:
        case Text::interval:
        case Text::note:
            break;
    }

    // This is reached only when a continuous row names a toggle, interval or note text. Release
    // builds then fall back to a label-only attribute with the framework's default number text.
    jassertfalse; // a continuous row with a discrete text
    return juce::AudioParameterFloatAttributes().withLabel (row.label);
}

// Works for any table whose entries have a name field, and keeps iteration order, so each position
// in the returned list equals the parameter value that selects it.
template <typename Entries>
juce::StringArray namesOf (const Entries& entries)
{
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.name);
    return names;
}
} // namespace

const juce::StringArray& OrynParams::getIntervalNames()
{
    // A function-local static, so it is built on the first call and every later call returns the
    // same list.
    static const auto names = namesOf (IntervalTable::intervals);
    return names;
}

const juce::StringArray& OrynParams::getNoteNames()
{
    static const auto names = namesOf (NoteTable::notes);
    return names;
}

// Worked cases: 12.6 rounds to "13", and -250.4 rounds to "-250". 3.456 goes to one-decimal text,
// 0.5 to two-decimal text, and 0.00005 lies within zeroWithin and prints "0".
juce::String OrynParams::frequencyShiftText (float v)
{
    if (v >= wholeHertzFrom || v <= -wholeHertzFrom)
        return juce::String (juce::roundToInt (v));
    if (v >= oneDecimalFrom || v <= -oneDecimalFrom)
        return mv::pluginCore::fixedPointText (v, 1);
    if (std::abs (v) <= zeroWithin)
        return "0";
    return mv::pluginCore::fixedPointText (v, 2);
}

Layout OrynParams::createParameterLayout()
{
    // One interval list for both pitch parameters.
    const auto intervals = intervalTexts();

    Layout layout;

    // Parameters are added in table row order, so that order is the order the host sees.
    for (const auto& row : OrynParameterTable::rows)
    {
        switch (row.type)
        {
            case OrynParameterTable::Type::toggle:
                // The row's float default becomes the bool default through EngineParameters::isOn.
                layout.add (std::make_unique<juce::AudioParameterBool> (idFor (row), row.name, EngineParameters::isOn (row.defaultValue), toggleTexts (row.toggleTexts)));
                break;

            case OrynParameterTable::Type::integer:
                // Integer rows with the interval text all receive a copy of the one interval
                // attribute set built above. Every other integer row is treated as a note row and
                // gets its own helper built from its range.
                layout.add (std::make_unique<juce::AudioParameterInt> (idFor (row),
                                                                       row.name,
                                                                       (int) row.range.start,
                                                                       (int) row.range.end,
                                                                       (int) row.defaultValue,
                                                                       row.text == Text::interval ? intervals : noteTexts (row)));
                break;

            case OrynParameterTable::Type::continuous:
                layout.add (std::make_unique<juce::AudioParameterFloat> (idFor (row), row.name, rangeFor (row.range), row.defaultValue, floatTexts (row)));
                break;
        }
    }

    return layout;
}
