#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oryn::test
{
/** Writes an image as PNG, replacing the file; false when it could not be written. */
bool writePng (const juce::Image& image, const juce::File& file);

/** Largest difference of any channel of any pixel, or -1 when the sizes differ. */
int largestDifference (const juce::Image& a, const juce::Image& b);

/** True when the reference images are to be rewritten (ORYN_REGENERATE_GOLDEN=1). */
bool shouldRegenerateGoldenImages();

/** Compares a rendered image with its reference image in goldenFolder, within
    maxChannelDifference per channel and pixel. The render is also written to outputFolder, for
    a look whatever the result. With ORYN_REGENERATE_GOLDEN=1 the reference is rewritten and
    the test skipped. */
void expectMatchesGoldenImage (const juce::Image& image,
                               const juce::String& fileName,
                               const juce::File& goldenFolder,
                               const juce::File& outputFolder,
                               int maxChannelDifference);
} // namespace oryn::test
