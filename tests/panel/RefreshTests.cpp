/*
 * Checks how the panel applies parameter changes. A change only raises a pending flag. The next
 * timer tick then shows or hides faders, enables or disables them, and sets the alpha of the shift
 * thumbs from their branch levels. A change from another thread must leave components alone until
 * the panel's own timer runs on the message thread. A tick with no flag raised must change
 * nothing.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
// The look-and-feel thumb colour, used as the RGB reference for the shift pointers.
juce::Colour lookAndFeelThumb (MainComponent& panel)
{
    return panel.getLookAndFeel().findColour (juce::Slider::thumbColourId);
}

TEST (PanelRefresh, SyncShowsTheNoteFaderInPlaceOfTheFreeTimeFaderAtTheNextTick)
{
    PanelFixture f;
    auto& freeTime = *f.panel->getSliderControl (ids::predelayFreeTime);
    auto& note = *f.panel->getSliderControl (ids::predelayNoteTime);
    ASSERT_TRUE (freeTime.isVisible());
    ASSERT_FALSE (note.isVisible());

    setNormalised (f.processor, ids::predelaySyncOption, 1.0f);
    EXPECT_FALSE (note.isVisible()) << "nothing moves before the tick";
    f.tick();
    EXPECT_TRUE (note.isVisible());
    EXPECT_FALSE (freeTime.isVisible());
    // The note fader takes exactly the free-time fader's place.
    EXPECT_EQ (note.getBounds(), freeTime.getBounds());

    setNormalised (f.processor, ids::predelaySyncOption, 0.0f);
    f.tick();
    EXPECT_TRUE (freeTime.isVisible());
    EXPECT_FALSE (note.isVisible());
}

TEST (PanelRefresh, AChangeFromAHostThreadOnlyRaisesTheFlagAndTheTimerAppliesIt)
{
    PanelFixture f;
    auto& note = *f.panel->getSliderControl (ids::predelayNoteTime);
    ASSERT_FALSE (f.panel->isRefreshPending());

    std::thread host ([&f]
                      { setNormalised (f.processor, ids::predelaySyncOption, 1.0f); });
    host.join();

    EXPECT_TRUE (f.panel->isRefreshPending());
    EXPECT_FALSE (note.isVisible()) << "no component work on the host's thread";

    // The panel's own 40 ms timer, through the message loop.
    EXPECT_TRUE (pumpUntil ([&]
                            { return note.isVisible(); },
                            2000));
    // The same tick also hides the free-time fader and clears the flag.
    EXPECT_FALSE (f.panel->getSliderControl (ids::predelayFreeTime)->isVisible());
    EXPECT_FALSE (f.panel->isRefreshPending());
}

TEST (PanelRefresh, FreezeDisablesFeedback)
{
    PanelFixture f;
    auto& feedback = *f.panel->getSliderControl (ids::feedback);
    ASSERT_TRUE (feedback.isEnabled());

    setNormalised (f.processor, ids::freeze, 1.0f);
    f.tick();
    EXPECT_FALSE (feedback.isEnabled());

    setNormalised (f.processor, ids::freeze, 0.0f);
    f.tick();
    EXPECT_TRUE (feedback.isEnabled());
}

TEST (PanelRefresh, DryOffDisablesTheDryFaderButNotItsToggle)
{
    PanelFixture f;
    auto& dry = *f.panel->getSliderControl (ids::dry);
    auto& wet = *f.panel->getSliderControl (ids::wet);

    setNormalised (f.processor, ids::dryEnabled, 0.0f);
    f.tick();
    EXPECT_FALSE (dry.isEnabled());
    EXPECT_TRUE (wet.isEnabled());
    // Only the fader is disabled. Both the toggle control and its button stay enabled.
    EXPECT_TRUE (f.panel->getToggleControl (ids::dryEnabled)->isEnabled());
    EXPECT_TRUE (f.panel->getToggleControl (ids::dryEnabled)->getButton().isEnabled());

    // Both changes are applied together at a single tick.
    setNormalised (f.processor, ids::wetEnabled, 0.0f);
    setNormalised (f.processor, ids::dryEnabled, 1.0f);
    f.tick();
    EXPECT_TRUE (dry.isEnabled());
    EXPECT_FALSE (wet.isEnabled());
}

// One case: the level parameter to set, the shift fader whose thumb it drives, and the expected
// alpha byte.
struct PointerAlphaCase
{
    const char* levelID;
    const char* shiftID;
    float level;
    juce::uint8 alpha;
};

std::ostream& operator<< (std::ostream& os, const PointerAlphaCase& c) { return os << c.shiftID << " at level " << c.level; }

class ShiftPointerAlpha : public testing::TestWithParam<PointerAlphaCase>
{
};

TEST_P (ShiftPointerAlpha, FollowsTheBranchLevel)
{
    const auto& c = GetParam();
    PanelFixture f;
    setNormalised (f.processor, c.levelID, c.level);
    f.tick();

    const auto thumb = f.panel->getSliderControl (c.shiftID)->getSlider().findColour (juce::Slider::thumbColourId);
    EXPECT_EQ (thumb.getAlpha(), c.alpha);
    // Only the alpha follows the level. With alpha forced to 255, the colour equals the
    // look-and-feel thumb.
    EXPECT_EQ (thumb.withAlpha ((juce::uint8) 255), lookAndFeelThumb (*f.panel).withAlpha ((juce::uint8) 255));
}

// 0.1 x 255 = 25.5 rounds to 26; 0.775 x 255 = 197.6 rounds to 198.
INSTANTIATE_TEST_SUITE_P (Levels,
                          ShiftPointerAlpha,
                          testing::Values (PointerAlphaCase{ ids::pitchShift1Gain, ids::pitchNote1, 0.0f, 26 },
                                           PointerAlphaCase{ ids::pitchShift1Gain, ids::pitchNote1, 0.5f, 198 },
                                           PointerAlphaCase{ ids::pitchShift1Gain, ids::pitchNote1, 1.0f, 255 },
                                           PointerAlphaCase{ ids::pitchShift2Gain, ids::pitchNote2, 0.5f, 198 },
                                           PointerAlphaCase{ ids::freqShiftGain, ids::freqShiftFreq, 0.0f, 26 },
                                           PointerAlphaCase{ ids::freqShiftGain, ids::freqShiftFreq, 1.0f, 255 }),
                          [] (const testing::TestParamInfo<PointerAlphaCase>& paramInfo)
                          {
                              // Names each case by shift ID and level in percent, for example
                              // pitchNote1Level50.
                              return std::string (paramInfo.param.shiftID) + "Level" + std::to_string (juce::roundToInt (paramInfo.param.level * 100.0f));
                          });

TEST (PanelRefresh, AnIdlePanelDoesNothingAtItsTicks)
{
    PanelFixture f;
    auto& feedback = *f.panel->getSliderControl (ids::feedback);

    // Changed behind the panel's back without a parameter callback: an idle tick must not
    // redo the refresh (it only tests the flag).
    feedback.setEnabled (false);
    f.tick();
    EXPECT_FALSE (feedback.isEnabled());

    // Freeze starts at 0, as the toggle test asserts, so this writes the same value. The test
    // expects the notification alone to raise the flag and the tick to re-enable feedback.
    setNormalised (f.processor, ids::freeze, 0.0f);
    f.tick();
    EXPECT_TRUE (feedback.isEnabled());
}
} // namespace
