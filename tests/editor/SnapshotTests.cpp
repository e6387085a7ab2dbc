#include "EditorTestSupport.h"
#include "GoldenImage.h"

#include <gtest/gtest.h>

using namespace oryn::test;

namespace
{
// Rendering differs slightly between font and rasteriser builds; anything beyond this per
// channel of any pixel is a real change of the picture.
constexpr int maxChannelDifference = 6;

/** A control's tooltip, shown in the footer's line as if the mouse rested on it. */
struct TipHolder : juce::Component, juce::SettableTooltipClient
{
    TipHolder() { setTooltip ("Sets the size of the room - **drag** vertically or **double-click** to reset"); }
};

juce::Image renderEditor (int width, int height)
{
    const ScopedDisplays displays ({ displayWithUserArea (3840, 2160) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);

    // The header shows a current preset with unsaved changes.
    auto& presets = processor.getPresetsManager();
    const auto preset = presets.getUserFolder().getChildFile ("Cathedral.mvpreset");
    presets.savePreset (preset, false);
    presets.markDirty();

    auto editor = openEditor (processor);
    editor->setSize (width, height);
    editor->getHeader().getPresetsBar().deliverPendingUpdates();

    TipHolder tipHolder;
    editor->getFooter().getTooltipDisplay().tick ({ &tipHolder, false, true });
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    forgetRememberedSize (processor);
    (void) preset.deleteFile();
    return image;
}

struct SnapshotCase
{
    const char* name;
    int width, height;
};

class EditorSnapshot : public testing::TestWithParam<SnapshotCase>
{
};

TEST_P (EditorSnapshot, MatchesTheReferenceImage)
{
    const auto& c = GetParam();
    const auto image = renderEditor (c.width, c.height);
    ASSERT_EQ (image.getWidth(), c.width);
    ASSERT_EQ (image.getHeight(), c.height);

    const auto fileName = juce::String ("editor-") + juce::String (c.width) + "x" + juce::String (c.height) + ".png";
    expectMatchesGoldenImage (image, fileName, juce::File (ORYN_GOLDEN_DIR), juce::File (ORYN_SNAPSHOT_OUTPUT_DIR), maxChannelDifference);
}

INSTANTIATE_TEST_SUITE_P (Sizes,
                          EditorSnapshot,
                          testing::Values (SnapshotCase{ "default", 1050, 457 }, SnapshotCase{ "small", 460, 200 }),
                          [] (const testing::TestParamInfo<SnapshotCase>& testCase)
                          { return std::string (testCase.param.name); });
} // namespace
