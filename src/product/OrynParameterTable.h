#pragma once

// Plain C++ on purpose (no JUCE): tools and engine tests read the table too.
#include "engine/EngineParameters.h"
#include "engine/IntervalTable.h"
#include "engine/NoteTable.h"

#include <iterator>

/** The parameter IDs: the keys of host state and preset files, spelled exactly. */
namespace OrynParamIDs
{
inline constexpr const char* predelaySyncOption = "predelaySyncOption";
inline constexpr const char* predelayFreeTime = "predelayFreeTime";
inline constexpr const char* predelayNoteTime = "predelayNoteTime";
inline constexpr const char* feedback = "feedback";
inline constexpr const char* size = "size";
inline constexpr const char* diffusion = "diffusion";
inline constexpr const char* freeze = "freeze";
inline constexpr const char* lowCut = "lowCut";
inline constexpr const char* hiCut = "hiCut";
inline constexpr const char* pitchNote1 = "pitchNote1";
inline constexpr const char* pitchShift1Gain = "pitchShift1Gain";
inline constexpr const char* pitchShift1Reverse = "pitchShift1Reverse";
inline constexpr const char* pitchNote2 = "pitchNote2";
inline constexpr const char* pitchShift2Gain = "pitchShift2Gain";
inline constexpr const char* pitchShift2Reverse = "pitchShift2Reverse";
inline constexpr const char* freqShiftFreq = "freqShiftFreq";
inline constexpr const char* freqShiftReverse = "freqShiftReverse";
inline constexpr const char* freqShiftGain = "freqShiftGain";
inline constexpr const char* width = "width";
inline constexpr const char* mod = "mod";
inline constexpr const char* dry = "dry";
inline constexpr const char* wet = "wet";
inline constexpr const char* dryEnabled = "dryEnabled";
inline constexpr const char* wetEnabled = "wetEnabled";
} // namespace OrynParamIDs

/** Every host parameter, once, in host order: what the host sees (ID, name, range, default,
    unit label, value texts), where the engine reads it, and the texts of its control.
    The host layout, the ID list, the engine's default values and the processor's reading are
    all built from these rows; the order of the rows is the order the host lists them in. */
namespace OrynParameterTable
{
enum class Type
{
    toggle,
    integer,
    continuous
};

/** How a value becomes text and back. */
enum class Text
{
    toggle, // the row's two fixed texts; only the "on" text reads back as on
    decimals0, // rounded to a whole number
    decimals1, // one decimal
    decibels, // one decimal, "-inf" at the bottom of the range
    frequencyShift, // precision follows the magnitude; read back as a number
    interval, // IntervalTable's names; read back by exact name
    note // NoteTable's names; read back as a number
};

struct Range
{
    float start = 0.0f;
    float end = 1.0f;
    bool skewed = false;
    float centre = 0.0f; // when skewed: the value at the middle of the normalised range
};

struct ToggleTexts
{
    const char* on = "";
    const char* off = "";
};

/** The control's caption and tooltips in the main panel ("**" marks bold). A toggle shows
    tooltip while off and tooltipWhenOn while on; a slider has one tooltip for both. */
struct ControlTexts
{
    const char* caption = "";
    const char* tooltip = "";
    const char* tooltipWhenOn = "";
};

struct Row
{
    const char* id;
    const char* name;
    Type type;
    Range range;
    float defaultValue;
    const char* label; // unit, reported apart from the value text
    Text text;
    ToggleTexts toggleTexts; // toggles only
    float EngineParameters::*engineField;
    ControlTexts control;
};

constexpr Range linear (float start, float end) noexcept { return { start, end, false, 0.0f }; }
constexpr Range centredOn (float start, float end, float centre) noexcept { return { start, end, true, centre }; }

constexpr ControlTexts slider (const char* caption, const char* tooltip) noexcept { return { caption, tooltip, tooltip }; }
constexpr ControlTexts button (const char* caption, const char* tooltipWhenOff, const char* tooltipWhenOn) noexcept
{
    return { caption, tooltipWhenOff, tooltipWhenOn };
}

constexpr Row toggle (const char* id, const char* name, bool on, ToggleTexts texts, float EngineParameters::*field, ControlTexts control) noexcept
{
    return { id, name, Type::toggle, linear (0.0f, 1.0f), on ? 1.0f : 0.0f, "", Text::toggle, texts, field, control };
}

/** An index into a list of named choices: 0 to numChoices - 1. */
constexpr Row choice (const char* id, const char* name, int numChoices, int defaultIndex, Text text, float EngineParameters::*field, ControlTexts control) noexcept
{
    return { id, name, Type::integer, linear (0.0f, (float) (numChoices - 1)), (float) defaultIndex, "", text, {}, field, control };
}

constexpr Row continuous (const char* id, const char* name, Range range, float defaultValue, const char* label, Text text, float EngineParameters::*field, ControlTexts control) noexcept
{
    return { id, name, Type::continuous, range, defaultValue, label, text, {}, field, control };
}

inline constexpr Range percent = linear (0.0f, 100.0f);
inline constexpr Range decibels = linear (-60.0f, 12.0f);

inline constexpr ToggleTexts syncedOrFree{ "Synced", "Free" };
inline constexpr ToggleTexts enabledOrDisabled{ "Enabled", "Disabled" };
inline constexpr ToggleTexts reverseTexts{ "Reverse Enabled", "Reverse Disabled" };
inline constexpr ToggleTexts enabledOrBypassed{ "Enabled", "Bypassed" };

inline constexpr const char* iconCaption = ""; // icon buttons show no text
inline constexpr const char* levelCaption = " ";
inline constexpr const char* mixCaption = "  ";
inline constexpr const char* pitchShiftTooltip = "Adjusts the pitch shift amount - **drag** verticaly or **click** for a menu";

inline constexpr ControlTexts preDelayControl = slider ("Pre-Delay", "Pre-delay");
inline constexpr ControlTexts reverseControl = button (iconCaption, "Reverse Disabled", "Reverse Enabled");

namespace IDs = OrynParamIDs;
using E = EngineParameters;

inline constexpr Row rows[] = {
    toggle (IDs::predelaySyncOption, "Sync Pre-Delay", false, syncedOrFree, &E::predelaySyncOption, button (iconCaption, "Synced Time", "Free Time")),
    continuous (IDs::predelayFreeTime, "Pre-Delay ms", centredOn (0.0f, 500.0f, 100.0f), 0.0f, " ms", Text::decimals1, &E::predelayFreeTime, preDelayControl),
    choice (IDs::predelayNoteTime, "Pre-Delay Note", NoteTable::numNotes, NoteTable::indexOf ("1/16"), Text::note, &E::predelayNoteTime, preDelayControl),
    continuous (IDs::feedback, "Feedback", percent, 50.0f, " %", Text::decimals0, &E::feedback, slider ("Feedback", "Adjusts the feedback gain")),
    continuous (IDs::size, "Size", percent, 80.0f, " %", Text::decimals0, &E::size, slider ("", "Perceived size of the reverberation space")),
    continuous (IDs::diffusion, "Diffusion", percent, 100.0f, " %", Text::decimals0, &E::diffusion, slider ("", "Granular/diffused aspect of the reverberation")),
    toggle (IDs::freeze, "Freeze", false, enabledOrDisabled, &E::freeze, button (iconCaption, "Freeze !", "Unfreeze")),
    continuous (IDs::lowCut, "Low Cut", centredOn (10.0f, 5000.0f, 1000.0f), 10.0f, " Hz", Text::decimals0, &E::lowCut, slider ("Low Cut", "Filter out the low frequencies")),
    continuous (IDs::hiCut, "High Cut", centredOn (100.0f, 20000.0f, 5000.0f), 20000.0f, " Hz", Text::decimals0, &E::hiCut, slider ("High Cut", "Filter out the high frequencies")),
    choice (IDs::pitchNote1, "Shift I", IntervalTable::numIntervals, IntervalTable::indexOf ("+1 Oct."), Text::interval, &E::pitchNote1, slider ("Shift I", pitchShiftTooltip)),
    continuous (IDs::pitchShift1Gain, "Shift I Level", percent, 90.0f, " %", Text::decimals0, &E::pitchShift1Gain, slider (levelCaption, "Output level of the pitch shifter")),
    toggle (IDs::pitchShift1Reverse, "Shift I Reverse", false, reverseTexts, &E::pitchShift1Reverse, reverseControl),
    choice (IDs::pitchNote2, "Shift II", IntervalTable::numIntervals, IntervalTable::indexOf ("+2 Oct."), Text::interval, &E::pitchNote2, slider ("Shift II", pitchShiftTooltip)),
    continuous (IDs::pitchShift2Gain, "Shift II Level", percent, 75.0f, " %", Text::decimals0, &E::pitchShift2Gain, slider (levelCaption, "Output level of the pitch shifter")),
    toggle (IDs::pitchShift2Reverse, "Shift II Reverse", false, reverseTexts, &E::pitchShift2Reverse, reverseControl),
    continuous (IDs::freqShiftFreq, "Shift III", centredOn (-100.0f, 2000.0f, 0.0f), 0.0f, " Hz", Text::frequencyShift, &E::freqShiftFreq, slider ("Shift III", "Adjusts the freq shift amount - **drag** verticaly or **click** to edit the value")),
    toggle (IDs::freqShiftReverse, "Shift III Reverse", false, reverseTexts, &E::freqShiftReverse, reverseControl),
    continuous (IDs::freqShiftGain, "Shift III Level", percent, 0.0f, " %", Text::decimals0, &E::freqShiftGain, slider (levelCaption, "Output level of the freq shifter")),
    continuous (IDs::width, "Width", percent, 100.0f, " %", Text::decimals0, &E::width, slider ("Width", "Stereo Width")),
    continuous (IDs::mod, "Mod", percent, 50.0f, " %", Text::decimals0, &E::mod, slider ("Mod", "Modulation")),
    continuous (IDs::dry, "dry", decibels, -6.0f, " dB", Text::decibels, &E::dry, slider (mixCaption, "Amount of dry signal in the output mix")),
    continuous (IDs::wet, "wet", decibels, -6.0f, " dB", Text::decibels, &E::wet, slider (mixCaption, "Amount of wet signal in the output mix")),
    toggle (IDs::dryEnabled, "Enable Dry Signal", true, enabledOrBypassed, &E::dryEnabled, button ("Dry", "Enable or disable the dry signal", "Enable or disable the dry signal")),
    toggle (IDs::wetEnabled, "Enable Wet Signal", true, enabledOrBypassed, &E::wetEnabled, button ("Wet", "Enable or disable the wet signal", "Enable or disable the wet signal")),
};

inline constexpr int numParameters = (int) std::size (rows);

/** The row of an ID, or nullptr. */
constexpr const Row* find (const char* id) noexcept
{
    for (const auto& row : rows)
        if (ConstantText::equal (row.id, id))
            return &row;

    return nullptr;
}

/** The engine's values with every parameter at its default. */
constexpr EngineParameters makeEngineDefaults() noexcept
{
    auto values = EngineParameters::zeros();

    for (const auto& row : rows)
        values.*row.engineField = row.defaultValue;

    return values;
}

inline constexpr EngineParameters engineDefaults = makeEngineDefaults();

struct IdList
{
    const char* ids[numParameters];
};

constexpr IdList makeIdList() noexcept
{
    IdList list{};

    for (int i = 0; i < numParameters; ++i)
        list.ids[i] = rows[i].id;

    return list;
}

inline constexpr IdList idList = makeIdList();

// Compile-time checks of the rows.

constexpr bool isWhole (float value) noexcept { return value == (float) (long long) value; }

/** The number of named choices behind an index text, 0 for the other texts. */
constexpr int numChoicesFor (Text text) noexcept
{
    return text == Text::interval ? IntervalTable::numIntervals : text == Text::note ? NoteTable::numNotes
                                                                                     : 0;
}

/** Default inside the range, skew centre strictly inside, toggle texts on toggles only,
    whole numbers on discrete rows, index ranges that match their name lists. */
constexpr bool isSound (const Row& row) noexcept
{
    const auto& r = row.range;
    const auto inRange = r.start < r.end && r.start <= row.defaultValue && row.defaultValue <= r.end;
    const auto centreInside = ! r.skewed || (r.start < r.centre && r.centre < r.end);
    const auto isToggle = row.type == Type::toggle;
    const auto togglesMatch = isToggle == (row.text == Text::toggle)
                              && isToggle == (*row.toggleTexts.on != 0 && *row.toggleTexts.off != 0);
    const auto wholeSteps = row.type == Type::continuous || (isWhole (r.start) && isWhole (r.end) && isWhole (row.defaultValue) && ! r.skewed);
    const auto choices = numChoicesFor (row.text);
    const auto choicesMatch = (row.type == Type::integer) == (choices > 0) && (choices == 0 || r.end + 1.0f == (float) choices);

    return inRange && centreInside && togglesMatch && wholeSteps && choicesMatch && row.engineField != nullptr;
}

constexpr bool allRowsSound() noexcept
{
    for (const auto& row : rows)
        if (! isSound (row))
            return false;

    return true;
}

/** Every ID and every engine field appears in one row only. */
constexpr bool allDistinct() noexcept
{
    for (int i = 0; i < numParameters; ++i)
        for (int j = i + 1; j < numParameters; ++j)
            if (ConstantText::equal (rows[i].id, rows[j].id) || rows[i].engineField == rows[j].engineField)
                return false;

    return true;
}

// The host sees 24 parameters; their count and order are part of saved states and presets.
static_assert (numParameters == 24);
static_assert (numParameters == EngineParameters::numFields, "every engine field is read from one parameter");
static_assert (allDistinct());
static_assert (allRowsSound());
} // namespace OrynParameterTable

namespace OrynParamIDs
{
inline constexpr int numParameters = OrynParameterTable::numParameters;

/** All IDs in host order. */
inline constexpr const auto& all = OrynParameterTable::idList.ids;
} // namespace OrynParamIDs
