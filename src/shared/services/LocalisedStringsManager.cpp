/*
 * Chooses an interface language and installs its translation table for the whole process. The
 * constructor maps the first preferred language to a code and passes it to setLanguage. That list
 * comes from a replaceable process-wide source guarded by one lock. setLanguage builds an
 * exact-match table with a case-insensitive fallback from the chosen file, installs it, then calls
 * the languageChanged hook.
 */
#include "LocalisedStringsManager.h"

#include "PreferredLanguages.h"

namespace mv::pluginCore
{
namespace
{
    // Must equal the keys of the Translations map for setLanguage to find them.
    constexpr const char* french = "fr";
    constexpr const char* spanish = "es";
    constexpr const char* portuguese = "pt";

    struct LanguagesSourceHolder
    {
        juce::CriticalSection lock;
        LocalisedStringsManager::PreferredLanguagesSource source;
    };

    LanguagesSourceHolder& languagesSource()
    {
        // Built on first use, so every manager shares one source and one lock.
        static LanguagesSourceHolder holder;
        return holder;
    }
} // namespace

LocalisedStringsManager::LocalisedStringsManager (Translations translationFiles)
    : translations (std::move (translationFiles))
{
    // An empty list gives an empty entry, which setLanguage turns into English.
    setLanguage (languageForSystemEntry (getPreferredLanguages()[0]));
}

void LocalisedStringsManager::setPreferredLanguagesSource (PreferredLanguagesSource source)
{
    auto& holder = languagesSource();
    const juce::ScopedLock sl (holder.lock);
    holder.source = std::move (source);
}

juce::StringArray LocalisedStringsManager::getPreferredLanguages()
{
    auto& holder = languagesSource();
    const juce::ScopedLock sl (holder.lock);
    // The source runs while the lock is held, so a concurrent replacement waits until it returns.
    return holder.source ? holder.source() : PreferredLanguages::fromSystem();
}

juce::String LocalisedStringsManager::languageForSystemEntry (const juce::String& preferredLanguage)
{
    // Example: "fr-CA" gives prefix "fr" and returns "fr"; "fre" has no "-" and stays whole;
    // "de-DE" matches nothing and comes back whole. Matching is case-sensitive.
    const auto prefix = preferredLanguage.upToFirstOccurrenceOf ("-", false, false);

    if (prefix == "en" || prefix == "eng")
        return english;
    if (prefix == "fr" || prefix == "fre")
        return french;
    if (prefix == "es" || prefix == "spa")
        return spanish;
    if (prefix == "pt" || prefix == "por")
        return portuguese;

    return preferredLanguage;
}

juce::String LocalisedStringsManager::getTranslationText (const Translations& files, const juce::String& language)
{
    auto found = files.find (language);
    if (found == files.end() || found->second.isEmpty())
        found = files.find (english);
    if (found == files.end() || found->second.isEmpty())
        return {};

    // The stored size bounds the read, so embedded data needs no terminating zero.
    return juce::String::fromUTF8 (static_cast<const char*> (found->second.data), found->second.size);
}

bool LocalisedStringsManager::setLanguage (const juce::String& language)
{
    const auto found = translations.find (language);
    const bool known = found != translations.end() && ! found->second.isEmpty();
    // With no file for English either, languageCode is still "en" and the installed table is
    // empty.
    languageCode = known ? language : juce::String (english);

    const auto text = getTranslationText (translations, languageCode);
    auto table = std::make_unique<juce::LocalisedStrings> (text, false);
    // setFallback takes ownership of this second table, built from the same text but ignoring
    // letter case.
    table->setFallback (new juce::LocalisedStrings (text, true));

    // Takes ownership and deletes the previous table under the framework's lock.
    juce::LocalisedStrings::setCurrentMappings (table.release());

    // Receives the requested code, so an override sees "de" even when English was installed.
    languageChanged (language);
    return known;
}
} // namespace mv::pluginCore
