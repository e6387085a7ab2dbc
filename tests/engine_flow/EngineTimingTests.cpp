/*
 * Checks how the engine turns the pre-delay controls, the interval index and the note index into
 * times and ratios, both through an EngineRig with a TestPlayHead and by calling TempoSyncedTime,
 * IntervalTable and NoteTable directly. Every synced case here fits seconds = note fraction ×
 * time-signature denominator × 60 / bpm, with the tempo floored at 10 bpm and the denominator at
 * 1. TempoSyncedTime keeps the last host timing it was given, so the order of its update and
 * setHostTiming calls decides each result. The table tests read each entry's name and check it
 * against the value the table returns.
 */
#include "EngineTestSupport.h"
#include "IntervalTable.h"
#include "NoteTable.h"
#include "TempoSyncedTime.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engineTest;

// Each case renders one block so the engine reads the play head, then reads the pre-delay back
// three ways: in seconds, as a rounded sample target and as buffer capacity.
TEST (PreDelayTime, SyncedNotesFollowTempoAndTheTimeSignaturesBeat)
{
    const struct
    {
        double bpm;
        int numerator, denominator;
        float noteIndex;
        double expectedSeconds;
    } cases[] = {
        { 120.0, 4, 4, 12.0f, 0.5 }, // a quarter note is one beat
        { 120.0, 6, 8, 12.0f, 1.0 }, // in 6/8 the beat is an eighth: a quarter is two beats
        { 120.0, 4, 4, 18.0f, 2.0 }, // whole note
        { 90.0, 3, 4, 9.0f, 1.0 / 3.0 }, // eighth at 90
        { 120.0, 4, 4, 8.0f, 2.0 / 24.0 * 4.0 * 0.5 }, // 2/24, as written
        { 5.0, 4, 4, 12.0f, 6.0 }, // below the 10 bpm floor: a beat lasts 6 s
        { 120.0, 4, 0, 12.0f, 0.125 }, // a denominator below 1 counts as 1
        { 120.0, 4, 4, 40.0f, 0.5 }, // outside the table: a quarter note
    };

    for (const auto& c : cases)
    {
        TestPlayHead head;
        head.bpm = c.bpm;
        head.numerator = c.numerator;
        head.denominator = c.denominator;
        auto p = defaults;
        p.predelaySyncOption = 1.0f;
        p.predelayNoteTime = c.noteIndex;
        // The rig hands the head to prepare and to every process call, so the case's tempo and
        // time signature are seen from the first block.
        EngineRig rig (p, sampleRate, blockSize, &head);
        (void) rig.render (silence (blockSize));

        EXPECT_NEAR (rig.engine->getPreDelaySeconds(), c.expectedSeconds, 1.0e-6)
            << c.bpm << " bpm, " << c.numerator << "/" << c.denominator << ", note " << c.noteIndex;
        // The target is seconds times the rate, rounded to a whole sample: the eighth at 90 bpm
        // gives 1/3 s × 48000 = 16000.
        EXPECT_EQ (rig.engine->getPreDelayTargetSamples(), (float) std::round (c.expectedSeconds * sampleRate));
        // The buffer must hold at least the truncated sample count, so the 6 s case needs room for
        // 288000 samples.
        EXPECT_GE (rig.engine->getPreDelayCapacity(), (int) (c.expectedSeconds * sampleRate));
    }
}

TEST (PreDelayTime, FreeTimeIsInMilliseconds)
{
    // Free time is milliseconds × 48 samples at 48 kHz, rounded: 123.4 ms gives 5923.2, stored as
    // 5923.
    for (const auto& [ms, samples] : { std::pair{ 0.0f, 0.0f }, { 500.0f, 24000.0f }, { 123.4f, 5923.0f } })
    {
        auto p = defaults;
        p.predelayFreeTime = ms;
        EngineRig rig (p);
        (void) rig.render (silence (blockSize));
        EXPECT_EQ (rig.engine->getPreDelayTargetSamples(), samples) << ms << " ms";
    }
}

TEST (PreDelayTime, SyncedPreDelayHoldsTheWetSignalBackByTheNote)
{
    // An impulse with the wet signal alone: nothing may come out before the pre-delay.
    TestPlayHead head;
    auto p = wetOnly();
    p.predelaySyncOption = 1.0f;
    p.predelayNoteTime = 12.0f; // 1/4 at 120 bpm: 0.5 s = 24000 samples
    EngineRig rig (p, sampleRate, blockSize, &head);

    auto input = silence (36000);
    input.setSample (0, 0, 1.0f);
    input.setSample (1, 0, 1.0f);
    const auto output = rig.render (input);

    // getMagnitude spans every channel, so any wet output in samples 0 to 23999 fails; the unit
    // impulse sits at sample 0 on both channels.
    EXPECT_EQ (output.getMagnitude (0, 24000), 0.0f);
    EXPECT_GT (output.getMagnitude (24000, 12000), 1.0e-4f);
}

// update takes the sync switch, the note index, the free time in ms and the host position and
// returns seconds; switching to free and back must not leave the free time behind.
TEST (PreDelayTime, ReturningToSyncTakesTheNoteTimeAgain)
{
    TempoSyncedTime time;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (120.0);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 4, 4 });
    const juce::Optional<juce::AudioPlayHead::PositionInfo> host (position);

    EXPECT_FLOAT_EQ (time.update (true, 12.0f, 300.0f, host), 0.5f);
    EXPECT_FLOAT_EQ (time.update (false, 12.0f, 300.0f, host), 0.3f);
    // Same note and tempo as before: still the note's time, not the free time.
    EXPECT_FLOAT_EQ (time.update (true, 12.0f, 300.0f, host), 0.5f);
}

// setHostTiming alone retimes the held value while synced: halving the tempo from 120 to 60 bpm
// takes a quarter note from 0.5 s to 1 s without another update call.
TEST (PreDelayTime, ATempoSeenWhilePreparingRetimesASyncedDelay)
{
    TempoSyncedTime time;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (120.0);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 4, 4 });
    EXPECT_FLOAT_EQ (time.update (true, 12.0f, 0.0f, position), 0.5f);

    position.setBpm (60.0);
    time.setHostTiming (position);
    EXPECT_FLOAT_EQ (time.getSeconds(), 1.0f);
    EXPECT_FLOAT_EQ (time.update (true, 12.0f, 0.0f, position), 1.0f);

    // While free, the host timing is kept for later but does not change the free time.
    EXPECT_FLOAT_EQ (time.update (false, 12.0f, 250.0f, position), 0.25f);
    position.setBpm (30.0);
    time.setHostTiming (position);
    EXPECT_FLOAT_EQ (time.getSeconds(), 0.25f);
    // The 30 bpm stored while free is used on the return to sync: 1/4 × 4 × 60/30 = 2 s.
    EXPECT_FLOAT_EQ (time.update (true, 12.0f, 250.0f, position), 2.0f);
}

TEST (PreDelayTime, WithoutAPlayHeadTheStoredTimingStays)
{
    // With an empty position the stored default stays: 10 bpm with a denominator of 1 gives 1/4 ×
    // 1 × 6 s = 1.5 s.
    TempoSyncedTime time;
    // Nothing reported yet: 10 bpm in 1/1, so a quarter is a quarter of a 6 s beat.
    EXPECT_FLOAT_EQ (time.update (true, 12.0f, 0.0f, {}), 1.5f);
    EXPECT_EQ (time.getTempo(), 10.0);
}

// Fractional indices round to the nearest entry (26.4 gives 12 semitones, 26.6 gives 19), and the
// tested indices 29, 30 and -1 give 0.
TEST (Intervals, TableRunsFromAnOctaveDownToTwoOctavesUp)
{
    const struct
    {
        float index;
        float semitones;
    } cases[] = {
        { 0.0f, -12.0f },
        { 5.0f, -7.0f },
        { 11.0f, -1.0f },
        { 12.0f, -0.1f },
        { 13.0f, 0.0f },
        { 14.0f, 0.1f },
        { 21.0f, 7.0f },
        { 26.0f, 12.0f },
        { 27.0f, 19.0f },
        { 28.0f, 24.0f },
        { 29.0f, 0.0f },
        { 30.0f, 0.0f },
        { -1.0f, 0.0f },
        { 26.6f, 19.0f },
        { 26.4f, 12.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (IntervalTable::semitonesFor (c.index), c.semitones) << "index " << c.index;
}

// The ratio is 2^(semitones/12), about 2.9966 for 19. Branch 0 gets the reverse switch and reports
// a negative ratio when it is on; branch 1 gets the same index without reverse, so its ratio is
// compared with the absolute value.
TEST (Intervals, OctavePlusFifthReachesTheBranchAsNineteenSemitones)
{
    const struct
    {
        float index;
        bool reverse;
        double ratio; // 2^(semitones/12), negative when reversed
    } cases[] = {
        { 27.0f, false, 2.9966141 },
        { 27.0f, true, -2.9966141 },
        { 26.0f, false, 2.0 },
        { 28.0f, false, 4.0 },
        { 0.0f, false, 0.5 },
        { 13.0f, true, -1.0 },
    };

    for (const auto& c : cases)
    {
        auto p = defaults;
        p.pitchNote1 = c.index;
        p.pitchShift1Reverse = c.reverse ? 1.0f : 0.0f;
        p.pitchNote2 = c.index;
        EngineRig rig (p);
        (void) rig.render (silence (blockSize));

        EXPECT_NEAR (rig.engine->getPitchBranch (0).getShifter().getRatio(), c.ratio, 1.0e-5) << "index " << c.index;
        EXPECT_NEAR (rig.engine->getPitchBranch (1).getShifter().getRatio(), std::abs (c.ratio), 1.0e-5) << "index " << c.index;
    }
}

// The fraction comes back as stored rather than reduced (index 8 stays 2/24), and indices 32 and
// -2 fall back to 1/4.
TEST (NoteTable, KeepsFractionsAsWrittenAndFallsBackToAQuarter)
{
    EXPECT_EQ (NoteTable::fractionFor (-1.0f), (NoteTable::Fraction{ 1, 96 }));
    EXPECT_EQ (NoteTable::fractionFor (8.0f), (NoteTable::Fraction{ 2, 24 }));
    EXPECT_EQ (NoteTable::fractionFor (12.0f), (NoteTable::Fraction{ 1, 4 }));
    EXPECT_EQ (NoteTable::fractionFor (18.0f), (NoteTable::Fraction{ 1, 1 }));
    EXPECT_EQ (NoteTable::fractionFor (31.0f), (NoteTable::Fraction{ 24, 1 }));
    EXPECT_EQ (NoteTable::fractionFor (32.0f), (NoteTable::Fraction{ 1, 4 }));
    EXPECT_EQ (NoteTable::fractionFor (-2.0f), (NoteTable::Fraction{ 1, 4 }));
}

TEST (NoteTable, EveryNamedNoteLastsWhatItsNameSays)
{
    // The length read from the name alone: "1/N" is 1/N of a whole note, a trailing "d"
    // (dotted) adds half, a trailing "t" (triplet) takes two thirds.
    for (int i = 0; i < NoteTable::numNotes; ++i)
    {
        const std::string name = NoteTable::notes[i].name;
        SCOPED_TRACE (name);

        ASSERT_EQ (name.rfind ("1/", 0), 0u);
        const auto mark = name.back();
        // std::stod stops at the first character that is not part of a number, so a trailing 'd'
        // or 't' leaves only the divisor; "1/8d" would give 1.5 / 8 = 3/16.
        const auto divisor = std::stod (name.substr (2));
        auto factor = 1.0;

        if (mark == 'd')
            factor = 1.5;
        else if (mark == 't')
            factor = 2.0 / 3.0;

        const auto fraction = NoteTable::fractionFor ((float) i);
        // Values are compared, not fractions, so an entry stored as 2/24 passes as long as its
        // name means 1/12.
        EXPECT_DOUBLE_EQ ((double) fraction.numerator / (double) fraction.denominator, factor / divisor);
    }
}

TEST (Intervals, EveryNameGivesTheSemitonesItSays)
{
    // Read from the name alone: an optional sign, then a named interval; "Oct+5th" stacks two.
    const std::map<std::string, float> steps{
        { "0", 0.0f },
        { "10 cents", 0.1f },
        { "min 2nd", 1.0f },
        { "Maj 2nd", 2.0f },
        { "min 3rd", 3.0f },
        { "Maj 3rd", 4.0f },
        { "4th", 5.0f },
        { "Tritone", 6.0f },
        { "5th", 7.0f },
        { "min 6th", 8.0f },
        { "Maj 6th", 9.0f },
        { "min 7th", 10.0f },
        { "Maj 7th", 11.0f },
        { "1 Oct.", 12.0f },
        { "Oct", 12.0f },
        { "2 Oct.", 24.0f },
    };

    // The loop index is also the argument to semitonesFor, so each entry's name and value are
    // checked together.
    for (int i = 0; i < IntervalTable::numIntervals; ++i)
    {
        std::string name = IntervalTable::intervals[i].name;
        SCOPED_TRACE (name);

        // The sign is stripped before splitting, so a leading '+' never yields an empty first
        // piece that the map would reject.
        auto sign = 1.0f;
        if (name.front() == '-' || name.front() == '+')
        {
            sign = name.front() == '-' ? -1.0f : 1.0f;
            name.erase (0, 1);
        }

        auto semitones = 0.0f;
        for (auto start = (size_t) 0; start < name.size();)
        {
            // find returns npos when no '+' is left; the min clamps it to the length so the last
            // piece runs to the end, and start = end + 1 then ends the loop. "Oct+5th" splits into
            // "Oct" and "5th": 12 + 7 = 19.
            const auto end = std::min (name.find ('+', start), name.size());
            const auto step = steps.find (name.substr (start, end - start));
            // A piece missing from steps fails the test, so a new interval name needs its entry
            // there.
            ASSERT_NE (step, steps.end());
            semitones += step->second;
            start = end + 1;
        }

        // The comparison is exact, so "-10 cents" must come out as -1 × 0.1f bit for bit.
        EXPECT_EQ (IntervalTable::semitonesFor ((float) i), sign * semitones);
    }
}
