/*
 * Checks FrequencyShifterUnit in three ways. Parameterised sine tests check that a tone moves by
 * the shift while its mirror image and the leftover input stay at least 50 dB down. Single tests
 * cover a zero shift, identical restarts after prepare or reset, and a NaN shift being ignored. A
 * lane test compares every output of one unit, and of a left and right pair run through
 * processPair, bit for bit with PlainShifter, a one-value-at-a-time restatement of the per-channel
 * arithmetic. Every sine test goes through shiftSine, which prepares a new unit and keeps only the
 * steady part of its output.
 */
#include "CaseNames.h"
#include "FrequencyShifterUnit.h"
#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** A sine through a freshly prepared unit; returns the steady part of the output. */
std::vector<float> shiftSine (double sampleRate, double inputHz, float shiftHz)
{
    FrequencyShifterUnit unit;
    unit.prepare (sampleRate);
    unit.setShiftFrequency (shiftHz);

    // Half a second of output is dropped so the unit's start-up transient stays out of the
    // analysed block; at 48 kHz that is 24000 samples.
    const auto settling = (int) (0.5 * sampleRate);
    // Exactly one second is kept, so every tone the tests measure has a whole number of cycles in
    // the analysed block; 1000 + 100 Hz gives 1100 cycles, for example.
    const auto analysed = (int) sampleRate;
    std::vector<float> out ((size_t) analysed);

    for (int n = 0; n < settling + analysed; ++n)
    {
        // The phase comes from the absolute sample index in double precision, so the test sine
        // does not drift over the 1.5 s run.
        const auto y = unit.processSample ((float) std::sin (twoPi * inputHz * n / sampleRate));

        if (n >= settling)
            out[(size_t) (n - settling)] = y;
    }

    return out;
}
} // namespace

namespace
{
// One parameter set for the image test; a negative shiftHz moves the tone down.
struct ShiftCase
{
    double sampleRate;
    double inputHz;
    float shiftHz;
};

// Found by gtest through argument-dependent lookup, so failing cases print as readable text; a
// plus sign is added for shifts that are not negative.
void PrintTo (const ShiftCase& c, std::ostream* os)
{
    *os << c.inputHz << " Hz " << (c.shiftHz >= 0 ? "+" : "") << c.shiftHz << " Hz at " << c.sampleRate;
}

} // namespace

class FrequencyShifterImage : public ::testing::TestWithParam<ShiftCase>
{
};

// With input f and shift s, the wanted tone is at f + s and the image at f - s; for 200 Hz shifted
// by -100 Hz that is 100 Hz wanted and 300 Hz image.
TEST_P (FrequencyShifterImage, ToneMovesByTheShiftAndTheImageStaysFiftyDecibelsDown)
{
    const auto& c = GetParam();
    const auto out = shiftSine (c.sampleRate, c.inputHz, c.shiftHz);
    const auto n = (int) out.size();

    const auto wanted = signalAnalysis::toneAmplitude (out.data(), n, c.inputHz + c.shiftHz, c.sampleRate);
    const auto image = signalAnalysis::toneAmplitude (out.data(), n, c.inputHz - c.shiftHz, c.sampleRate);
    const auto residue = signalAnalysis::toneAmplitude (out.data(), n, c.inputHz, c.sampleRate);

    constexpr double passBandToleranceDb = 0.5;
    constexpr double minimumRejectionDb = 50.0;
    // The wanted tone must keep the input's unit amplitude to within half a decibel.
    EXPECT_NEAR (signalAnalysis::toDb (wanted), 0.0, passBandToleranceDb);
    EXPECT_GT (signalAnalysis::toDb (wanted / image), minimumRejectionDb);
    EXPECT_GT (signalAnalysis::toDb (wanted / residue), minimumRejectionDb);

    // The strongest peak between 20 Hz and 0.45 of the rate (19845 Hz at 44.1 kHz) must be the
    // shifted tone, so no other component may outgrow it.
    const auto peak = signalAnalysis::peakFrequency (out.data(), n, c.sampleRate, 20.0, 0.45 * c.sampleRate);
    constexpr double peakToleranceHz = 0.5;
    EXPECT_NEAR (peak, c.inputHz + c.shiftHz, peakToleranceHz);
}

// Three rates, four tones and two shift signs give 24 cases.
static std::vector<ShiftCase> imageCases()
{
    std::vector<ShiftCase> cases;

    for (auto rate : { 44100.0, 48000.0, 96000.0 })
        for (auto hz : { 200.0, 1000.0, 4000.0, 10000.0 })
            for (auto shift : { 100.0f, -100.0f })
                cases.push_back ({ rate, hz, shift });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (RatesAndTones, FrequencyShifterImage, ::testing::ValuesIn (imageCases()), [] (const auto& testInfo)
                          {
                              using oryn::test::numberName;
                              const auto& c = testInfo.param;
                              return numberName (c.sampleRate) + "Hz_Tone" + numberName (c.inputHz) + "Hz_Shift" + numberName (c.shiftHz) + "Hz"; });

// With no shift the unit must pass the 1000 Hz tone at its own frequency and level, within 0.1 dB.
TEST (FrequencyShifterUnit, ZeroShiftKeepsTheToneAtUnitGain)
{
    constexpr double rate = 48000.0;
    const auto out = shiftSine (rate, 1000.0, 0.0f);
    const auto level = signalAnalysis::toneAmplitude (out.data(), (int) out.size(), 1000.0, rate);
    EXPECT_NEAR (signalAnalysis::toDb (level), 0.0, 0.1);
}

// Renders the same 4000-sample input through units that reach 44.1 kHz by different routes and
// requires identical outputs, so prepare must clear every state and rebuild every rate-dependent
// value.
TEST (FrequencyShifterUnit, PrepareRestartsIdenticallyAndRedesignsOnARateChange)
{
    const auto render = [] (FrequencyShifterUnit& unit)
    {
        std::vector<float> out (4000);

        for (size_t n = 0; n < out.size(); ++n)
            out[n] = unit.processSample ((float) std::sin (0.05 * (double) n));

        return out;
    };

    FrequencyShifterUnit fresh;
    fresh.prepare (44100.0);
    fresh.setShiftFrequency (250.0f);
    const auto expected = render (fresh);

    // Same rate: states cleared and oscillators restarted.
    FrequencyShifterUnit same;
    same.prepare (44100.0);
    same.setShiftFrequency (250.0f);
    render (same);
    same.prepare (44100.0);
    EXPECT_EQ (render (same), expected);

    // Away and back: coefficients, filters and oscillator increments follow the rate.
    FrequencyShifterUnit moved;
    // The shift is set before the first prepare, so this also shows that prepare keeps a shift set
    // earlier.
    moved.setShiftFrequency (250.0f);
    moved.prepare (96000.0);
    render (moved);
    moved.prepare (44100.0);
    EXPECT_EQ (render (moved), expected);

    // reset on its own, with no rate change, must also return the unit to its freshly prepared
    // output.
    moved.reset();
    EXPECT_EQ (render (moved), expected);
}

TEST (FrequencyShifterUnit, NonFiniteShiftIsIgnored)
{
    FrequencyShifterUnit unit;
    unit.prepare (44100.0);
    unit.setShiftFrequency (50.0f);
    // The NaN must leave the earlier 50 Hz in place, and processing afterwards must stay finite.
    unit.setShiftFrequency (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (unit.getShiftFrequency(), 50.0f);
    EXPECT_TRUE (std::isfinite (unit.processSample (1.0f)));
}

namespace
{
/** The documented per-channel arithmetic written out plainly, one value at a time: twelve
    double-precision sections from the pole table, the quadrature table oscillators, the
    products in single precision, then the two flushed output filters. */
class PlainShifter
{
public:
    PlainShifter (double sampleRate, float shiftHz)
    {
        constexpr double poles[2][6] = { { 0.3609, 2.7412, 11.1573, 44.7581, 179.6242, 798.4578 },
                                         { 1.2524, 5.5671, 22.3423, 89.6271, 364.7914, 2770.1114 } };
        // g scales each pole value by the rate; each coefficient c = (p g - 1) / (p g + 1) lies
        // between -1 and 1 for positive p g, and is 0 when p g = 1.
        const auto g = 47.12388980384689 / sampleRate;

        for (int path = 0; path < 2; ++path)
            for (int i = 0; i < 6; ++i)
                c[path][i] = (poles[path][i] * g - 1.0) / (poles[path][i] * g + 1.0);

        // Both oscillators get the same rate and a reset; they differ only in their constructor
        // argument, 0.0 for sine and 0.25 for cosine.
        for (auto* oscillator : { &sine, &cosine })
        {
            oscillator->setSampleRate (sampleRate);
            oscillator->reset();
        }

        setShift (shiftHz);
        // The low pass sits 100 Hz below half the rate, which is 21950 Hz at 44.1 kHz; the high
        // pass is fixed at 40 Hz.
        const auto lowPassHz = (float) sampleRate * 0.5f - 100.0f;
        highPass.prepare (Biquad::makeHighPass (sampleRate, 40.0, Biquad::butterworthInverseQ));
        lowPass.prepare (Biquad::makeLowPass (sampleRate, (double) lowPassHz, Biquad::butterworthInverseQ));
    }

    void setShift (float hz)
    {
        sine.setFrequency ((double) hz);
        cosine.setFrequency ((double) hz);
    }

    // Each path feeds the input through its six first-order sections in turn, each section's
    // output feeding the next.
    float process (float input)
    {
        double h[2];

        for (int path = 0; path < 2; ++path)
        {
            auto x = (double) input;

            for (int i = 0; i < 6; ++i)
            {
                // v becomes the section's new state; the output is c v plus the previous state, so
                // z must be overwritten only after both uses.
                const auto v = x - c[path][i] * z[path][i];
                x = c[path][i] * v + z[path][i];
                z[path][i] = v;
            }

            h[path] = x;
        }

        const auto s = sine.getNextValue();
        const auto k = cosine.getNextValue();
        // The path outputs are rounded to float before multiplying, so the products and their sum
        // are single precision; path 0 takes the cosine and path 1 the sine.
        const auto y = k * (float) h[0] + s * (float) h[1];
        // High pass first, then low pass; the order matters for rounding, so the bitwise
        // comparison depends on it.
        return lowPass.processSample (highPass.processSample (y));
    }

private:
    // Coefficients and section states, indexed by path and then by section.
    double c[2][6]{}, z[2][6]{};
    SineTableOscillator sine{ 0.0 }, cosine{ 0.25 };
    Biquad highPass, lowPass;
};

// Compares floats by bit pattern, so +0 and -0 count as different, which == would treat as equal.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// shiftHz applies from the start and laterShiftHz from sample 5000 on.
struct PairCase
{
    double sampleRate;
    float shiftHz;
    float laterShiftHz;
};

void PrintTo (const PairCase& c, std::ostream* os)
{
    *os << c.shiftHz << " then " << c.laterShiftHz << " Hz at " << c.sampleRate;
}
} // namespace

class FrequencyShifterLanes : public ::testing::TestWithParam<PairCase>
{
};

// The unit runs its two paths as SSE2 lanes, and a stereo pair also runs its output filters
// side by side with one carrier: every output must match the plain arithmetic bit for bit,
// through a loud start, a shift change, and a decay into the filters' flush to zero.
TEST_P (FrequencyShifterLanes, SingleUnitAndStereoPairMatchThePlainArithmeticBitForBit)
{
    const auto& c = GetParam();
    constexpr int shiftChangeAt = 5000;
    constexpr int silenceFrom = 9000;
    constexpr double decaySeconds = 2.0; // the 2.7 Hz sections take over a second to die away
    // At 44.1 kHz this is 9000 loud samples plus 88200 silent ones, 97200 in all.
    const auto numSamples = silenceFrom + (int) (decaySeconds * c.sampleRate);

    FrequencyShifterUnit single, left, right;

    for (auto* unit : { &single, &left, &right })
    {
        // Setting the shift before prepare checks that prepare keeps it, since each plain shifter
        // starts at that shift.
        unit->setShiftFrequency (c.shiftHz);
        unit->prepare (c.sampleRate);
    }

    PlainShifter plainSingle (c.sampleRate, c.shiftHz), plainLeft (c.sampleRate, c.shiftHz), plainRight (c.sampleRate, c.shiftHz);
    // Noise is drawn only while loud, one value per sample for the left input.
    juce::Random noise (1234);
    int mismatches = 0;
    int flushedOutputs = 0;

    for (int n = 0; n < numSamples; ++n)
    {
        if (n == shiftChangeAt)
        {
            for (auto* unit : { &single, &left, &right })
                unit->setShiftFrequency (c.laterShiftHz);

            for (auto* plain : { &plainSingle, &plainLeft, &plainRight })
                plain->setShift (c.laterShiftHz);
        }

        const auto loud = n < silenceFrom;
        const auto inLeft = loud ? noise.nextFloat() * 2.0f - 1.0f : 0.0f;
        const auto inRight = loud ? 0.7f * (float) std::sin (0.031 * n) : 0.0f;

        // processPair writes its results over its arguments, so copies of the inputs are passed.
        auto outLeft = inLeft, outRight = inRight;
        FrequencyShifterUnit::processPair (left, right, outLeft, outRight);
        // The single unit gets the left input but is checked against its own plain instance, so
        // both routes through the unit are compared separately.
        const auto outSingle = single.processSample (inLeft);

        const auto expectedLeft = plainLeft.process (inLeft);
        const auto expectedRight = plainRight.process (inRight);
        const auto expectedSingle = plainSingle.process (inLeft);

        mismatches += (bitsOf (outLeft) != bitsOf (expectedLeft)) + (bitsOf (outRight) != bitsOf (expectedRight))
                      + (bitsOf (outSingle) != bitsOf (expectedSingle));
        // Counts silent samples at which the plain left output is exactly zero; at least one must
        // occur to show that the decay reached the flush to zero.
        flushedOutputs += (! loud && expectedLeft == 0.0f);
    }

    EXPECT_EQ (mismatches, 0);
    EXPECT_GT (flushedOutputs, 0) << "the decay should reach the flush to zero";
}

// The cases cover a sign change, a start at zero shift, a change to zero shift, a higher and a
// lower rate, and a repeated shift that changes nothing.
INSTANTIATE_TEST_SUITE_P (RatesAndShifts, FrequencyShifterLanes, ::testing::Values (PairCase{ 44100.0, 100.0f, -100.0f }, PairCase{ 48000.0, 0.0f, 37.5f }, PairCase{ 48000.0, -250.0f, 1000.0f }, PairCase{ 96000.0, 5000.0f, 0.0f }, PairCase{ 22050.0, -3.25f, -3.25f }), [] (const auto& testInfo)
                          {
                              using oryn::test::numberName;
                              const auto& c = testInfo.param;
                              return numberName (c.sampleRate) + "Hz_Shift" + numberName (c.shiftHz) + "Hz_Then" + numberName (c.laterShiftHz) + "Hz"; });
