#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace oryn::test;

namespace
{
// Rendering differs slightly between font and rasteriser builds; anything beyond this per
// channel of any pixel is a real change of the picture.
constexpr int maxChannelDifference = 6;

// ORYN_REGENERATE_GOLDEN=1 rewrites the reference images instead of comparing with them.
bool shouldRegenerate()
{
    return juce::SystemStats::getEnvironmentVariable ("ORYN_REGENERATE_GOLDEN", {}) == "1";
}

juce::Image renderEditor (int width, int height)
{
    const ScopedDisplays displays ({ displayWithUserArea (3840, 2160) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    auto editor = openEditor (processor);
    editor->setSize (width, height);
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    forgetRememberedSize (processor);
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    (void) file.getParentDirectory().createDirectory();
    (void) file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** Largest difference of any channel of any pixel, or -1 when the sizes differ. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return -1;

    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()));
            largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
        }
    return largest;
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
    // Kept next to the build for a look at the picture whatever the result.
    EXPECT_TRUE (writePng (image, juce::File (ORYN_SNAPSHOT_OUTPUT_DIR).getChildFile (fileName)));

    const auto reference = juce::File (ORYN_GOLDEN_DIR).getChildFile (fileName);
    if (shouldRegenerate())
    {
        ASSERT_TRUE (writePng (image, reference));
        GTEST_SKIP() << "regenerated " << reference.getFullPathName();
    }

    ASSERT_TRUE (reference.existsAsFile()) << "no reference image; run with ORYN_REGENERATE_GOLDEN=1";
    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid());
    const auto difference = largestDifference (image, expected);
    EXPECT_GE (difference, 0) << "size differs from the reference";
    EXPECT_LE (difference, maxChannelDifference);
}

INSTANTIATE_TEST_SUITE_P (Sizes,
                          EditorSnapshot,
                          testing::Values (SnapshotCase{ "default", 1050, 457 }, SnapshotCase{ "small", 460, 200 }),
                          [] (const testing::TestParamInfo<SnapshotCase>& testCase)
                          { return std::string (testCase.param.name); });
} // namespace
