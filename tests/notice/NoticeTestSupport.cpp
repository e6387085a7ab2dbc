/*
 * Installs and removes the editor's clock and browser hooks for the notice tests, and reads single
 * settings values. Each hook captures the seams object, so it must be cleared before that object
 * goes away, which the destructor does.
 */
#include "NoticeTestSupport.h"

namespace oryn::test
{
ScopedNoticeSeams::ScopedNoticeSeams()
{
    // The clock reads now on every call, so a test can move the editor's time by assigning to now.
    mv::pluginCore::PluginEditor::setClock ([this]
                                            { return now; });
    mv::pluginCore::UpdateChangeLogComponent::setBrowserLauncher ([this] (const juce::URL& url)
                                                                  { openedPages.add (url.toString (true)); });
}

ScopedNoticeSeams::~ScopedNoticeSeams()
{
    // Passing empty functions removes both hooks, so nothing captured from this object is called
    // after it is destroyed.
    mv::pluginCore::PluginEditor::setClock ({});
    mv::pluginCore::UpdateChangeLogComponent::setBrowserLauncher ({});
}

// Returns std::nullopt when the key is absent, which distinguishes a missing setting from one
// stored as an empty string.
std::optional<juce::String> readSetting (OrynAudioProcessor& processor, const juce::Identifier& key)
{
    const auto& tree = processor.getSettings().getTree();
    if (! tree.hasProperty (key))
        return std::nullopt;
    return tree.getProperty (key).toString();
}

} // namespace oryn::test
