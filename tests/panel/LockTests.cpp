/*
 * Tests the panel's lock button, which adds the dry, wet and both enable IDs to the processor's
 * locked-parameter list, or removes them. A click edits the list at once but only flags a refresh.
 * The darkened fader thumbs appear at the next tick. A panel reads the list when it is built. A
 * preset load leaves the locked values as they were.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
juce::Colour thumbOf (MainComponent& panel, const char* id)
{
    return panel.getSliderControl (id)->getSlider().findColour (juce::Slider::thumbColourId);
}

// Multiplies each colour channel by k and truncates the result through the uint8 cast, keeping
// alpha. For example, a channel of 0xc4 (196) at 0.625 gives 122.5, which is stored as 122 (0x7a).
juce::Colour scaled (juce::Colour c, float k)
{
    return juce::Colour ((juce::uint8) ((float) c.getRed() * k), (juce::uint8) ((float) c.getGreen() * k), (juce::uint8) ((float) c.getBlue() * k), c.getAlpha());
}

TEST (PanelLock, LockingAddsTheFourIDsOnceAndDarkensTheFaderThumbs)
{
    PanelFixture f;
    auto& locked = f.processor.getLockedParams();
    locked.add (ids::dry); // already there: must not be added twice
    locked.add (ids::feedback); // unrelated: stays

    click (f.panel->getLockButton(), {});
    EXPECT_TRUE (f.panel->getLockButton().getToggleState());
    for (const auto* id : { ids::wet, ids::dry, ids::wetEnabled, ids::dryEnabled })
    {
        EXPECT_EQ (std::count (locked.begin(), locked.end(), juce::String (id)), 1) << id;
    }
    // The four IDs plus the unrelated feedback entry make five. Dry was in the list before the
    // click and is still counted once.
    EXPECT_EQ (locked.size(), 5);

    EXPECT_TRUE (f.panel->isRefreshPending());
    f.tick();
    const auto thumb = f.panel->getLookAndFeel().findColour (juce::Slider::thumbColourId);
    EXPECT_EQ (thumbOf (*f.panel, ids::dry), scaled (thumb, 0.625f));
    EXPECT_EQ (thumbOf (*f.panel, ids::wet), scaled (thumb, 0.625f));
    EXPECT_EQ (scaled (juce::Colour (0xffc4e3ed), 0.625f), juce::Colour (0xff7a8d94)) << "the product's thumb colour when locked";

    click (f.panel->getLockButton(), {});
    EXPECT_FALSE (f.panel->getLockButton().getToggleState());
    // Unlocking removes all four IDs, including dry, which was in the list before locking. Only
    // the unrelated entry is left.
    EXPECT_EQ (locked, juce::StringArray (ids::feedback));
    f.tick();
    EXPECT_EQ (thumbOf (*f.panel, ids::dry), thumb);
    EXPECT_EQ (thumbOf (*f.panel, ids::wet), thumb);
}

TEST (PanelLock, APanelOpenedWhileWetIsLockedShowsTheLockOn)
{
    OrynAudioProcessor processor;
    processor.getLockedParams().add (ids::wet);
    MainComponent panel (processor);
    EXPECT_TRUE (panel.getLockButton().getToggleState());

    // With the list empty, a second panel built on the same processor starts with the lock off.
    processor.getLockedParams().clear();
    MainComponent second (processor);
    EXPECT_FALSE (second.getLockButton().getToggleState());
}

TEST (PanelLock, APresetLoadKeepsTheFourLockedValues)
{
    PanelFixture f;
    const auto presetFile = juce::File::createTempFile (".mvpreset");
    const std::array<const char*, 5> changed{ ids::dry, ids::wet, ids::dryEnabled, ids::wetEnabled, ids::feedback };

    for (const auto* id : changed)
        setNormalised (f.processor, id, 0.0f);
    f.processor.getPresetsManager().savePreset (presetFile, false);

    for (const auto* id : changed)
        setNormalised (f.processor, id, 1.0f);

    // The lock is set while the live values are 1, before loading. The four locked values stay at
    // 1 and feedback takes the saved 0.
    click (f.panel->getLockButton(), {});
    f.processor.getPresetsManager().loadPreset (presetFile);

    for (const auto* id : { ids::dry, ids::wet, ids::dryEnabled, ids::wetEnabled })
        EXPECT_FLOAT_EQ (normalised (f.processor, id), 1.0f) << id;
    EXPECT_FLOAT_EQ (normalised (f.processor, ids::feedback), 0.0f) << "unlocked values come from the preset";

    presetFile.deleteFile();
}
} // namespace
