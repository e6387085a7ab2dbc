/*
 * Checks the processor's host-facing parameters against a table written out by hand: order, IDs,
 * names, labels, ranges, defaults, classes, step counts and where each float range puts its
 * middle. The same table also checks OrynParamIDs::all and OrynParameterTable::find, so those
 * lists and the layout must agree row for row and in the same order. Skew factors are pinned
 * separately as exact floats.
 */
#include "OrynAudioProcessor.h"
#include "OrynParamIDs.h"

#include <gtest/gtest.h>

namespace
{
// Selects which JUCE parameter class a row must be and which extra checks apply to it.
enum class Kind
{
    boolean,
    integer,
    floating
};

// One parameter as the host should see it. start, end, defaultValue and middle are plain
// (unnormalised) values, and steps is compared only for integer rows.
struct Expected
{
    const char* id;
    const char* name;
    Kind kind;
    float start, end, defaultValue;
    // For example, feedback ranges 0 to 100 with a linear middle of 50, while lowCut ranges 10 to
    // 5000 and is skewed so that its middle is 1000.
    float middle; // plain value at the middle of the normalised range
    const char* label;
    int steps; // number of values a discrete parameter takes
};

// NaN marks rows whose middle is never checked. Only floating rows read middle, so these NaNs are
// never compared.
constexpr float noMiddle = std::numeric_limits<float>::quiet_NaN();

// The host-facing parameter table, written out independently of the layout code.
const Expected expected[] = {
    { "predelaySyncOption", "Sync Pre-Delay", Kind::boolean, 0, 1, 0, noMiddle, "", 2 },
    { "predelayFreeTime", "Pre-Delay ms", Kind::floating, 0, 500, 0, 100, " ms", 0 },
    { "predelayNoteTime", "Pre-Delay Note", Kind::integer, 0, 18, 6, noMiddle, "", 19 },
    { "feedback", "Feedback", Kind::floating, 0, 100, 50, 50, " %", 0 },
    { "size", "Size", Kind::floating, 0, 100, 80, 50, " %", 0 },
    { "diffusion", "Diffusion", Kind::floating, 0, 100, 100, 50, " %", 0 },
    { "freeze", "Freeze", Kind::boolean, 0, 1, 0, noMiddle, "", 2 },
    { "lowCut", "Low Cut", Kind::floating, 10, 5000, 10, 1000, " Hz", 0 },
    { "hiCut", "High Cut", Kind::floating, 100, 20000, 20000, 5000, " Hz", 0 },
    { "pitchNote1", "Shift I", Kind::integer, 0, 28, 26, noMiddle, "", 29 },
    { "pitchShift1Gain", "Shift I Level", Kind::floating, 0, 100, 90, 50, " %", 0 },
    { "pitchShift1Reverse", "Shift I Reverse", Kind::boolean, 0, 1, 0, noMiddle, "", 2 },
    { "pitchNote2", "Shift II", Kind::integer, 0, 28, 28, noMiddle, "", 29 },
    { "pitchShift2Gain", "Shift II Level", Kind::floating, 0, 100, 75, 50, " %", 0 },
    { "pitchShift2Reverse", "Shift II Reverse", Kind::boolean, 0, 1, 0, noMiddle, "", 2 },
    { "freqShiftFreq", "Shift III", Kind::floating, -100, 2000, 0, 0, " Hz", 0 },
    { "freqShiftReverse", "Shift III Reverse", Kind::boolean, 0, 1, 0, noMiddle, "", 2 },
    { "freqShiftGain", "Shift III Level", Kind::floating, 0, 100, 0, 50, " %", 0 },
    { "width", "Width", Kind::floating, 0, 100, 100, 50, " %", 0 },
    { "mod", "Mod", Kind::floating, 0, 100, 50, 50, " %", 0 },
    { "dry", "dry", Kind::floating, -60, 12, -6, -24, " dB", 0 },
    { "wet", "wet", Kind::floating, -60, 12, -6, -24, " dB", 0 },
    { "dryEnabled", "Enable Dry Signal", Kind::boolean, 0, 1, 1, noMiddle, "", 2 },
    { "wetEnabled", "Enable Wet Signal", Kind::boolean, 0, 1, 1, noMiddle, "", 2 },
};

// Skews are computed in single precision; the middle lands within float rounding.
constexpr float middleTolerance = 1.0e-3f;
// Absolute, in plain units; unlike middleTolerance it is not scaled by the range width.
constexpr float defaultTolerance = 1.0e-4f;
} // namespace

// Parameters are compared by position, so a reordering fails here even if every individual
// parameter is correct.
TEST (ParameterLayout, MatchesTheHostTableInOrder)
{
    OrynAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Checking the count first keeps the index i valid for both the host list and
    // OrynParamIDs::all.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.id);

        // An ASSERT failing inside the loop returns from the whole test body, so the rows after it
        // go unchecked.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, juce::String (e.id));
        // A length of 100 exceeds every expected name, so nothing is truncated.
        EXPECT_EQ (p->getName (100), juce::String (e.name));
        EXPECT_EQ (p->getLabel(), juce::String (e.label));
        // OrynParamIDs::all must list the IDs in the same order as the layout.
        EXPECT_EQ (juce::String (OrynParamIDs::all[i]), juce::String (e.id));

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.start);
        EXPECT_FLOAT_EQ (range.end, e.end);
        // Defaults pass through the normalised (skewed) range, so allow its rounding.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue, defaultTolerance);
        // A freshly built processor must already hold every default, not just report it.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), e.defaultValue, defaultTolerance);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());

        switch (e.kind)
        {
            case Kind::boolean:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;
            case Kind::integer:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr);
                // Counts both ends: predelayNoteTime spans 0 to 18, so it takes 19 steps.
                EXPECT_EQ (p->getNumSteps(), e.steps);
                break;
            case Kind::floating:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                // An interval of zero means the float range is continuous, and symmetricSkew false
                // keeps the skew curve one-sided from start.
                EXPECT_FLOAT_EQ (range.interval, 0.0f);
                EXPECT_FALSE (range.symmetricSkew);
                // The tolerance scales with the width of the range. lowCut spans 4990 Hz and
                // allows about 5 Hz, while dry spans 72 dB and allows 0.072 dB.
                EXPECT_NEAR (p->convertFrom0to1 (0.5f), e.middle, middleTolerance * (e.end - e.start));
                break;
        }
    }
}

// JUCE maps the normalised value 0.5 to start + (end − start)·0.5^(1/skew), so centring a middle m
// needs skew = ln 0.5 / ln((m − start)/(end − start)). For predelayFreeTime, 100/500 = 0.2 gives
// 0.6931/1.6094 ≈ 0.43068. For freqShiftFreq, 100/2100 gives about 0.22767.
TEST (ParameterLayout, SkewFactorsAreThoseThatCentreTheMiddleValue)
{
    // Linear rows such as feedback and dry have their middle at the arithmetic midpoint, hence a
    // skew of exactly 1.
    const std::pair<const char*, float> skews[] = {
        { "predelayFreeTime", 0.43067655f },
        { "lowCut", 0.42853358f },
        { "hiCut", 0.49458072f },
        { "freqShiftFreq", 0.22767024f },
        { "feedback", 1.0f },
        { "dry", 1.0f },
    };

    OrynAudioProcessor processor;
    for (const auto& [id, skew] : skews)
    {
        SCOPED_TRACE (id);
        auto* p = processor.getParameterState().getParameter (id);
        ASSERT_NE (p, nullptr);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().skew, skew);
    }
}

// Drives OrynParameterTable::find with the same expected rows, checking its ID, name and exact
// default.
TEST (ParameterLayout, TheTableFindsEveryRowByItsIdWithItsExactDefault)
{
    // Controls read their defaults from the table: exact values, not through a skewed range.
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.id);
        const auto* row = OrynParameterTable::find (e.id);
        ASSERT_NE (row, nullptr);
        EXPECT_STREQ (row->id, e.id);
        EXPECT_STREQ (row->name, e.name);
        // This is an exact float comparison, because the table's defaults never pass through a
        // normalised range.
        EXPECT_EQ (row->defaultValue, e.defaultValue);
    }

    // "Feedback" is a row's name and differs from its ID only in case, so find must match IDs
    // exactly and not names. The empty string matches no row.
    EXPECT_EQ (OrynParameterTable::find ("Feedback"), nullptr);
    EXPECT_EQ (OrynParameterTable::find (""), nullptr);
}
