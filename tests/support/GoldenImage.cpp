/*
 * Helpers for golden-image tests. The render is first written to the output folder. It then either
 * replaces its reference, when ORYN_REGENERATE_GOLDEN is 1, or is compared with that reference by
 * the largest channel difference over all pixels.
 */
#include "GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace oryn::test
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    (void) file.getParentDirectory().createDirectory();
    (void) file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    // -1 marks a size mismatch, so it cannot be mistaken for a difference of 0.
    if (a.getBounds() != b.getBounds())
        return -1;

    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // Signed differences per channel; abs keeps the largest size, e.g. red 10 against 250
            // gives 240.
            for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}

bool shouldRegenerateGoldenImages()
{
    const auto* flag = std::getenv ("ORYN_REGENERATE_GOLDEN");
    // Only the exact text 1 counts; any other value leaves references untouched.
    return flag != nullptr && juce::String (flag) == "1";
}

void expectMatchesGoldenImage (const juce::Image& image,
                               const juce::String& fileName,
                               const juce::File& goldenFolder,
                               const juce::File& outputFolder,
                               int maxChannelDifference)
{
    EXPECT_TRUE (writePng (image, outputFolder.getChildFile (fileName)));

    const auto reference = goldenFolder.getChildFile (fileName);
    if (shouldRegenerateGoldenImages())
    {
        ASSERT_TRUE (writePng (image, reference));
        // Skipped rather than passed, so a regeneration run shows in the results.
        GTEST_SKIP() << "regenerated " << reference.getFullPathName();
    }

    ASSERT_TRUE (reference.existsAsFile()) << "no reference image; run with ORYN_REGENERATE_GOLDEN=1";
    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid());
    const auto difference = largestDifference (image, expected);
    // A size mismatch fails here; the upper bound below cannot catch -1.
    EXPECT_GE (difference, 0) << "size differs from the reference";
    EXPECT_LE (difference, maxChannelDifference);
}
} // namespace oryn::test
