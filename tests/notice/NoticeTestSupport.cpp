#include "NoticeTestSupport.h"

namespace oryn::test
{
ScopedNoticeSeams::ScopedNoticeSeams()
{
    mv::pluginCore::PluginEditor::setClock ([this]
                                            { return now; });
    mv::pluginCore::UpdateChangeLogComponent::setBrowserLauncher ([this] (const juce::URL& url)
                                                                  { openedPages.add (url.toString (true)); });
}

ScopedNoticeSeams::~ScopedNoticeSeams()
{
    mv::pluginCore::PluginEditor::setClock ({});
    mv::pluginCore::UpdateChangeLogComponent::setBrowserLauncher ({});
}

std::optional<juce::String> readSetting (OrynAudioProcessor& processor, const juce::Identifier& key)
{
    const auto& tree = processor.getSettings().getTree();
    if (! tree.hasProperty (key))
        return std::nullopt;
    return tree.getProperty (key).toString();
}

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
    if (a.getBounds() != b.getBounds())
        return -1;

    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}
} // namespace oryn::test
