/*
 * Checks how the localised strings manager picks a language: from the first preferred system
 * language, with English as the fallback when a code is unknown or empty. It also covers how TRANS
 * looks texts up, why the product's processor stays English, how Linux locale variables become
 * language tags, and the contents of the shipped translation files. Building a manager or calling
 * setLanguage changes what TRANS returns afterwards, so the Localisation fixture replaces the
 * preferred-languages source for each test. In TearDown it puts back the system source and
 * English. The TranslationFiles tests parse each file's text directly with juce::LocalisedStrings
 * and do not go through the manager.
 */
#include "OrynAudioProcessor.h"
#include "OrynProductInfo.h"
#include "ProductTexts.h"
#include "TestProcessor.h"
#include "services/LocalisedStringsManager.h"
#include "services/PreferredLanguages.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using mv::pluginCore::LocalisedStringsManager;
using mv::pluginCore::PreferredLanguages;

// The order matches the four columns of TellingRow::translations.
const char* const languages[] = { "en", "fr", "es", "pt" };

const LocalisedStringsManager::Translations& translations()
{
    return OrynProductInfo::get().translations;
}

juce::String translationText (const juce::String& language)
{
    return LocalisedStringsManager::getTranslationText (translations(), language);
}

/** Replaces the system's preferred languages for one test and restores English after it. */
class Localisation : public testing::Test
{
protected:
    void TearDown() override
    {
        // Clears the replacement source, then installs English, so the next test's TRANS does not
        // answer in the language this test left behind.
        LocalisedStringsManager::setPreferredLanguagesSource ({});
        LocalisedStringsManager english (translations());
        english.setLanguage ("en");
    }

    static void preferLanguages (const juce::StringArray& list)
    {
        // The list is captured by value, so the source stays valid after the caller's array is
        // gone.
        LocalisedStringsManager::setPreferredLanguagesSource ([list]
                                                              { return list; });
    }
};

struct LanguageChoice
{
    const char* preferred;
    const char* language;
    const char* save; // what "Save" reads as once the language is installed
};

// Region codes and three-letter codes lead to the two-letter table. German, which has no table,
// and the empty code give English. Upper-case "FR" is not recognised.
const LanguageChoice choices[] = {
    { "fr-CA", "fr", "Enregistrer" },
    { "fr", "fr", "Enregistrer" },
    { "fre", "fr", "Enregistrer" },
    { "pt-BR", "pt", "Salvar" },
    { "pt-PT", "pt", "Salvar" },
    { "por", "pt", "Salvar" },
    { "es-MX", "es", "Guardar" },
    { "spa", "es", "Guardar" },
    { "en-GB", "en", "Save" },
    { "eng", "en", "Save" },
    { "de-DE", "en", "Save" },
    { "FR-ca", "en", "Save" }, // codes compare case-sensitively
    { "", "en", "Save" },
};

TEST_F (Localisation, FirstPreferredLanguageChoosesTheTable)
{
    for (const auto& choice : choices)
    {
        SCOPED_TRACE (choice.preferred);
        // Only the first entry counts.
        preferLanguages ({ choice.preferred, "fr-FR" });

        // Building the manager reads the source and installs its table, which is what TRANS
        // answers from on the next line.
        const LocalisedStringsManager manager (translations());

        EXPECT_EQ (manager.getLanguage(), choice.language);
        EXPECT_EQ (TRANS ("Save"), choice.save);
    }
}

TEST_F (Localisation, NoPreferredLanguageGivesEnglish)
{
    preferLanguages ({});
    const LocalisedStringsManager manager (translations());
    EXPECT_EQ (manager.getLanguage(), "en");
    EXPECT_EQ (TRANS ("Save as"), "Save as");
}

TEST_F (Localisation, ProcessorBaseFollowsTheSystem)
{
    preferLanguages ({ "fr-CA" });
    // The test processor's base follows the system language, while OrynAudioProcessor below stays
    // English whatever the system prefers.
    oryn::test::TestProcessor processor;

    EXPECT_EQ (processor.getLocalisedStringsManager().getLanguage(), "fr");
    EXPECT_EQ (TRANS ("Show presets location"), "Ouvrir le dossier preset");
}

TEST_F (Localisation, ProductIsEnglishOnEverySystem)
{
    for (const auto* preferred : { "fr-CA", "es-ES", "pt-BR", "de-DE", "en-US" })
    {
        SCOPED_TRACE (preferred);
        preferLanguages ({ preferred });

        OrynAudioProcessor processor;

        EXPECT_EQ (processor.getLocalisedStringsManager().getLanguage(), "en");
        EXPECT_EQ (TRANS ("Save"), "Save");
        EXPECT_EQ (TRANS ("close"), "close");
    }
}

TEST_F (Localisation, SetLanguageRefusesUnknownCodesWithEnglish)
{
    LocalisedStringsManager manager (translations());

    EXPECT_TRUE (manager.setLanguage ("es"));
    EXPECT_EQ (TRANS ("close"), "cerrar");

    // Each refusal returns false and drops back to English, even though Portuguese was active just
    // before; a failed call does not keep the previous language.
    for (const auto* code : { "de", "fr-CA", "FR", "" })
    {
        SCOPED_TRACE (code);
        EXPECT_TRUE (manager.setLanguage ("pt"));
        EXPECT_FALSE (manager.setLanguage (code));
        EXPECT_EQ (manager.getLanguage(), "en");
        EXPECT_EQ (TRANS ("close"), "close");
    }
}

TEST_F (Localisation, LookupIgnoresLetterCaseThroughTheFallback)
{
    LocalisedStringsManager manager (translations());
    ASSERT_TRUE (manager.setLanguage ("fr"));

    EXPECT_EQ (TRANS ("Save as"), "Enregistrer sous");
    // Texts are found whatever their case: the upper-case key and the title-case variant of a
    // lower-case key both reach the French entry, and an unknown text comes back unchanged.
    EXPECT_EQ (TRANS ("SAVE AS"), "Enregistrer sous");
    EXPECT_EQ (TRANS ("Proceed To Download Page"), "visiter la page de téléchargement");
    EXPECT_EQ (TRANS ("no such text"), "no such text");
}

TEST_F (Localisation, LanguagesAreTheOnesTheProductHandsIn)
{
    // Another product with its own files: only its languages exist, English is the fallback.
    static const char englishFile[] = "language: English\n\"Save\" = \"Save\"\n";
    // sizeof minus 1 leaves the terminating zero out of the data.
    static const char germanFile[] = "language: German\n\"Save\" = \"Sichern\"\n";
    const LocalisedStringsManager::Translations files{
        { "en", { englishFile, (int) sizeof (englishFile) - 1 } },
        { "de", { germanFile, (int) sizeof (germanFile) - 1 } },
        { "es", {} }, // listed but empty: not a language
    };

    // The product offers no French, so a French preference gives English.
    preferLanguages ({ "fr-FR" });
    LocalisedStringsManager manager (files);
    EXPECT_EQ (manager.getLanguage(), "en");

    EXPECT_TRUE (manager.setLanguage ("de"));
    EXPECT_EQ (TRANS ("Save"), "Sichern");

    for (const auto* code : { "fr", "es", "pt" })
    {
        SCOPED_TRACE (code);
        EXPECT_FALSE (manager.setLanguage (code));
        EXPECT_EQ (manager.getLanguage(), "en");
        EXPECT_EQ (TRANS ("Save"), "Save");
    }
}

TEST_F (Localisation, SystemLanguageReachesTheManagerOnLinux)
{
    const auto* previous = std::getenv ("LANGUAGE");
    // Copies the old value before setenv, which may invalidate the pointer getenv returned.
    const std::string previousLanguage = previous != nullptr ? previous : "";
    ::setenv ("LANGUAGE", "pt_BR:en", 1);

    // No source is set here, so the manager reads the system's preferred languages, which on Linux
    // include LANGUAGE.
    const LocalisedStringsManager manager (translations());
    EXPECT_EQ (manager.getLanguage(), "pt");

    // Restores or removes the variable so later tests see the environment they started with.
    if (previous != nullptr)
        ::setenv ("LANGUAGE", previousLanguage.c_str(), 1);
    else
        ::unsetenv ("LANGUAGE");
}

//==============================================================================
struct LocaleCase
{
    const char* languageList;
    const char* locale;
    juce::StringArray expected;
};

TEST (PreferredLanguages, LinuxLocaleVariablesBecomeLanguageTags)
{
    // Entries from the language list come first, then the locale. Underscores become hyphens, and
    // the part after "." or "@" is dropped. Empty entries are skipped, and es-ES from the locale
    // is not added twice. C, POSIX and C.UTF-8 yield no tags.
    const LocaleCase cases[] = {
        { "fr_CA:fr", "de_DE.UTF-8", { "fr-CA", "fr", "de-DE" } },
        { "", "pt_BR.UTF-8", { "pt-BR" } },
        { "", "en_US.ISO-8859-1@euro", { "en-US" } },
        { "es_ES::es", "es_ES.UTF-8", { "es-ES", "es" } },
        { "", "C.UTF-8", {} },
        { "C", "POSIX", {} },
        { "", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.languageList) + " / " + c.locale);
        EXPECT_EQ (PreferredLanguages::fromLocaleEnvironment (c.languageList, c.locale), c.expected);
    }
}

//==============================================================================
struct TellingRow
{
    const char* key;
    const char* translations[4]; // en, fr, es, pt
};

const TellingRow tellingRows[] = {
    { "Save", { "Save", "Enregistrer", "Guardar", "Salvar" } },
    { "Save as", { "Save as", "Enregistrer sous", "Guardar como", "Salvar como" } },
    { "Show presets location", { "Show presets location", "Ouvrir le dossier preset", "Abrir la carpeta presets", "Mostrar pasta preset" } },
    { "proceed to download page", { "proceed to download page", "visiter la page de téléchargement", "ver página de descarga", "continuar para a página de download" } },
    { "close", { "close", "fermer", "cerrar", "fechar" } },
    { "version", { "version", "version", "versión", "versão" } },
};

TEST (TranslationFiles, TellingRowsReadExactly)
{
    for (size_t i = 0; i < std::size (languages); ++i)
    {
        // Passing false keeps key lookup case-sensitive, so each key must match its row exactly.
        // "<missing>" makes an absent entry show plainly in the failure.
        const juce::LocalisedStrings table (translationText (languages[i]), false);

        for (const auto& row : tellingRows)
        {
            SCOPED_TRACE (juce::String (languages[i]) + ": " + row.key);
            EXPECT_EQ (table.translate (row.key, "<missing>"), juce::String::fromUTF8 (row.translations[i]));
        }
    }
}

TEST (TranslationFiles, EveryProductTextHasAnEntryInEveryFile)
{
    for (const auto* language : languages)
    {
        const juce::LocalisedStrings table (translationText (language), false);
        const auto& mappings = table.getMappings();

        // Every text the product shows must appear as a key in every file.
        for (const auto* text : oryn::test::productTexts)
        {
            SCOPED_TRACE (juce::String (language) + ": " + text);
            ASSERT_TRUE (mappings.containsKey (text));

            const auto translation = mappings[text];
            // The tooltip line's bold marks must survive translation.
            EXPECT_EQ (translation.indexOf ("**") >= 0, juce::String (text).indexOf ("**") >= 0);

            if (juce::String (language) == "en")
            {
                // English shows every text as written, with the keys' one misspelling mended.
                EXPECT_EQ (translation, juce::String (text).replace ("verticaly", "vertically"));
            }
        }
    }
}

TEST (TranslationFiles, HeadersNameLanguageAndCountry)
{
    const struct
    {
        const char* code;
        const char* name;
        const char* country;
    } headers[] = { { "en", "[english]", "[en]" },
                    { "fr", "[french]", "[fr]" },
                    { "es", "[spanish]", "[es]" },
                    { "pt", "[portuguese (br)]", "[pt]" } };

    for (const auto& h : headers)
    {
        SCOPED_TRACE (h.code);
        // The language name and country codes come from each file's header as LocalisedStrings
        // parses them.
        const juce::LocalisedStrings table (translationText (h.code), false);
        EXPECT_EQ (table.getLanguageName(), h.name);
        EXPECT_EQ (table.getCountryCodes(), juce::StringArray (h.country));
    }
}

TEST (TranslationFiles, UnknownCodeGivesTheEnglishFile)
{
    // A code with no file gives the English text rather than an empty one.
    EXPECT_EQ (translationText ("de"), translationText ("en"));
}
} // namespace
