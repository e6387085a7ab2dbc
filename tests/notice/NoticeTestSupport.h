#pragma once

#include "EditorTestSupport.h"
#include "LoopbackHttpServer.h"

#include <optional>

namespace oryn::test
{
/** Oryn with its site replaced by a loopback address and a page address of the test's choice. */
class LoopbackOrynProcessor : public OrynAudioProcessor
{
public:
    LoopbackOrynProcessor (std::string releaseNotesBase, juce::String productPage)
        : releaseNotes (std::move (releaseNotesBase)), page (std::move (productPage))
    {
    }

    juce::String getReleaseNotesURL() const override { return releaseNotes; }
    juce::String getProductPageURL() const override { return page; }

private:
    juce::String releaseNotes;
    juce::String page;
};

/** Fixes the editor's clock at a settable time for the lifetime of the object, and keeps any
    browser from starting: the pages it would open are recorded instead. */
struct ScopedNoticeSeams
{
    ScopedNoticeSeams();
    ~ScopedNoticeSeams();

    juce::int64 now = 1'800'000'000'000; // a Friday in January 2027
    juce::StringArray openedPages;
};

/** The settings value, or nothing when it is absent. */
std::optional<juce::String> readSetting (OrynAudioProcessor& processor, const juce::Identifier& key);

constexpr juce::int64 hourMs = 3600000;
constexpr juce::int64 dayMs = 24 * hourMs;
} // namespace oryn::test
