#pragma once

#include <juce_core/juce_core.h>

namespace mv::pluginCore
{
/** What the processor hands its editor for the update notice when it creates it: where the
    release notes and the product page are. The editor implements it, so the processor never
    needs the editor's class. */
class EditorUpdateNotice
{
public:
    virtual ~EditorUpdateNotice() = default;

    /** Sets both addresses, then starts the version check when one is due. */
    virtual void startUpdateNotice (const juce::URL& releaseNotesUrl, const juce::URL& productPageUrl) = 0;
};
} // namespace mv::pluginCore
