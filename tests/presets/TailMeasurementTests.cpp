// The audition's measuring tools against signals whose decay, brightness and sustain are
// known by construction.

#include "TailMeasurement.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;

/** Stereo white noise whose level falls by 60 dB every rt60 seconds, after `delay` seconds of
    silence; uncorrelated between channels. */
juce::AudioBuffer<float> decayingNoise (double rt60, double seconds, double delay = 0.0)
{
    juce::AudioBuffer<float> audio (2, (int) (seconds * sampleRate));
    juce::Random random (3);
    const auto perSample = std::pow (10.0, -3.0 / (rt60 * sampleRate)); // -60 dB in amplitude
    for (int ch = 0; ch < 2; ++ch)
    {
        auto gain = 0.5;
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto sounding = i >= (int) (delay * sampleRate);
            audio.setSample (ch, i, sounding ? (float) (gain * (2.0 * random.nextDouble() - 1.0)) : 0.0f);
            if (sounding)
                gain *= perSample;
        }
    }
    return audio;
}

juce::AudioBuffer<float> sine (double hertz, double seconds)
{
    juce::AudioBuffer<float> audio (2, (int) (seconds * sampleRate));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * hertz * i / sampleRate));
    return audio;
}

class KnownDecay : public testing::TestWithParam<double>
{
};

TEST_P (KnownDecay, IsMeasuredWithinFivePercent)
{
    const auto rt60 = GetParam();
    // As long as the audition's tail: the longest decays never fall the full 35 dB.
    const auto audio = decayingNoise (rt60, 6.0);
    EXPECT_NEAR (TailMeasurement::reverberationSeconds (audio, 0, sampleRate), rt60, 0.05 * rt60);
}

INSTANTIATE_TEST_SUITE_P (Rt60,
                          KnownDecay,
                          testing::Values (0.3, 1.0, 2.5, 6.0, 20.0),
                          [] (const testing::TestParamInfo<double>& rt60)
                          { return "Rt60_" + std::to_string ((int) (rt60.param * 10.0)) + "_tenths"; });

TEST (TailMeasurement, DecayIsTakenAfterALateBuildUp)
{
    // Silence first, then the decay: the fit starts from the loudest point, not the start.
    const auto audio = decayingNoise (2.0, 6.0, 0.4);
    EXPECT_NEAR (TailMeasurement::reverberationSeconds (audio, 0, sampleRate), 2.0, 0.1);
}

TEST (TailMeasurement, ASteadyToneNeverDecays)
{
    // Its frames differ by rounding only: no decay, or one that takes practically forever.
    constexpr double practicallyForever = 1.0e4;
    EXPECT_GT (TailMeasurement::reverberationSeconds (sine (440.0, 3.0), 0, sampleRate), practicallyForever);

    // A decay that never falls the 5 dB to the fit range: taken over all that follows the peak.
    const auto audio = decayingNoise (60.0, 4.0);
    EXPECT_NEAR (TailMeasurement::reverberationSeconds (audio, 0, sampleRate), 60.0, 6.0);
}

TEST (TailMeasurement, CentroidOfPureTonesIsTheirFrequency)
{
    for (const auto hz : { 250.0, 1000.0, 6000.0 })
        EXPECT_NEAR (TailMeasurement::spectralCentroid (sine (hz, 1.0), 0, (int) sampleRate, sampleRate), hz, 0.05 * hz) << hz;

    // Two equal tones: halfway, by magnitude.
    auto pair = sine (500.0, 1.0);
    const auto upper = sine (2500.0, 1.0);
    for (int ch = 0; ch < 2; ++ch)
        pair.addFrom (ch, 0, upper, ch, 0, pair.getNumSamples());
    EXPECT_NEAR (TailMeasurement::spectralCentroid (pair, 0, (int) sampleRate, sampleRate), 1500.0, 75.0);
}

TEST (TailMeasurement, CentroidOfWhiteNoiseIsMidBand)
{
    // Flat from 20 Hz to the 24 kHz Nyquist, weighed up to 20 kHz: about 10 kHz.
    const auto audio = decayingNoise (1000.0, 1.0);
    EXPECT_NEAR (TailMeasurement::spectralCentroid (audio, 0, audio.getNumSamples(), sampleRate), 10010.0, 300.0);
}

TEST (TailMeasurement, SustainIsTheTimeUntilTheLevelDropsBy10Db)
{
    // RT60 6 s: 10 dB take 1 s.
    const auto audio = decayingNoise (6.0, 4.0);
    EXPECT_NEAR (TailMeasurement::sustainSeconds (audio, 0, audio.getNumSamples(), sampleRate, 10.0), 1.0 + 0.125, 0.1);

    // A steady tone holds for the whole window.
    const auto tone = sine (300.0, 4.0);
    EXPECT_DOUBLE_EQ (TailMeasurement::sustainSeconds (tone, 0, tone.getNumSamples(), sampleRate, 10.0), 4.0);
}

TEST (TailMeasurement, LevelsPeaksAndNonFiniteSamples)
{
    auto tone = sine (1000.0, 1.0);
    EXPECT_NEAR (TailMeasurement::rmsDb (tone, 0, tone.getNumSamples()), 20.0 * std::log10 (0.25 / std::sqrt (2.0)), 0.01);
    EXPECT_NEAR (TailMeasurement::peak (tone), 0.25f, 1.0e-4f);
    EXPECT_TRUE (TailMeasurement::isFinite (tone));

    tone.setSample (1, 100, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (TailMeasurement::isFinite (tone));

    juce::AudioBuffer<float> silence (2, 1000);
    silence.clear();
    EXPECT_EQ (TailMeasurement::rmsDb (silence, 0, 1000), TailMeasurement::silenceDb);
}
} // namespace
