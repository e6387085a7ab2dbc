#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace engineTest;

namespace
{
/** Settings away from every built-in start value. The modulation LFOs run freely through
    prepare and reset, so their depth is 0 here: cold and warm then compare sample by sample. */
EngineParameters settingsAwayFromTheStartValues()
{
    auto p = defaults;
    p.feedback = 70.0f;
    p.size = 40.0f;
    p.diffusion = 60.0f;
    p.lowCut = 200.0f;
    p.hiCut = 6000.0f;
    p.width = 50.0f;
    p.mod = 0.0f;
    p.pitchShift1Gain = 60.0f;
    p.pitchShift2Gain = 30.0f;
    p.freqShiftGain = 100.0f;
    p.freqShiftFreq = 0.0f;
    p.dry = -3.0f;
    p.wet = 0.0f;
    return p;
}

} // namespace

TEST (ColdStart, SoundsExactlyLikeAStartAfterASecondOfSilence)
{
    // Warm: a second of silence, then the reset a host sends when its transport starts (audio
    // memories cleared, grains restarted, ramps untouched) and the same jitter seed again.
    const auto oneSecond = (int) sampleRate;
    const auto input = noise (oneSecond / 2, 41);

    struct Case
    {
        const char* name;
        EngineParameters parameters;
    };

    auto dryDisabled = settingsAwayFromTheStartValues();
    dryDisabled.dryEnabled = 0.0f;
    auto frozen = settingsAwayFromTheStartValues();
    frozen.freeze = 1.0f;
    auto preDelayed = settingsAwayFromTheStartValues();
    preDelayed.predelayFreeTime = 5.0f;

    for (const auto& c : { Case{ "settings", settingsAwayFromTheStartValues() },
                           Case{ "dry disabled", dryDisabled },
                           Case{ "frozen", frozen },
                           Case{ "pre-delayed", preDelayed } })
    {
        EngineRig cold (c.parameters);
        const auto coldOutput = cold.render (input);

        EngineRig warm (c.parameters);
        (void) warm.render (silence (oneSecond));
        warm.engine->reset();
        warm.engine->setJitterSeed (jitterSeed);
        const auto warmOutput = warm.render (input);

        ASSERT_GT (rms (coldOutput, oneSecond / 4, oneSecond / 4), 1.0e-3) << c.name;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (coldOutput.getSample (channel, i), warmOutput.getSample (channel, i)) << c.name << ", channel " << channel << ", sample " << i;
    }
}

