#pragma once

#include "EmbeddedData.h"

#include <juce_core/juce_core.h>

#include <map>

namespace mv::pluginCore
{
/** Chooses the interface language and installs its translation table process-wide.

    The product hands in its translation files by language code; English ("en") is the
    fallback. The table matches keys exactly and falls back to a copy that ignores letter case.
*/
class LocalisedStringsManager
{
public:
    /** The UTF-8 translation files by language code ("en", "fr", "es", "pt"). */
    using Translations = std::map<juce::String, EmbeddedData>;

    /** Picks the language from the first of the user's preferred languages. */
    explicit LocalisedStringsManager (Translations translations);
    virtual ~LocalisedStringsManager() = default;

    /** Installs a language there is a file for; anything else installs English and returns
        false. */
    bool setLanguage (const juce::String& language);

    const juce::String& getLanguage() const noexcept { return languageCode; }

    /** Maps a preferred-language entry such as "fr-CA" or "fre" to a code setLanguage takes;
        an entry it does not know is returned unchanged. */
    static juce::String languageForSystemEntry (const juce::String& preferredLanguage);

    /** The translation file of a code, English for an unknown one. */
    static juce::String getTranslationText (const Translations& files, const juce::String& language);

    /** Where the preferred languages come from: the operating system unless replaced
        (an empty function restores it). */
    using PreferredLanguagesSource = std::function<juce::StringArray()>;
    static void setPreferredLanguagesSource (PreferredLanguagesSource source);
    static juce::StringArray getPreferredLanguages();

    static constexpr const char* english = "en";

protected:
    /** Called with the requested language after a table has been installed. */
    virtual void languageChanged (const juce::String& requestedLanguage) { juce::ignoreUnused (requestedLanguage); }

private:
    const Translations translations;
    juce::String languageCode{ english };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedStringsManager)
};
} // namespace mv::pluginCore
