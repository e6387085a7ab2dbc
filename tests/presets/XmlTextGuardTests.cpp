/*
 * Table-driven checks of XmlTextGuard::isSafeToParse, which accepts the texts that presets and
 * saved states hold and refuses those the case comments say the parser mishandles. Those are
 * processing instructions after the declaration, malformed or out-of-range character references,
 * unknown or unterminated entities, and exponents too long for the number reader. Each GuardCase
 * pairs one input with its expected verdict, and the parameterised test compares the guard's
 * answer with it. The exponent cases show that leading zeros in an exponent are accepted, and so
 * is an "e" with no number before it.
 */
#include "CaseNames.h"
#include "xml/XmlTextGuard.h"

#include <gtest/gtest.h>

using mv::pluginCore::XmlTextGuard;

namespace
{
// One input for the guard: text is the whole document it sees, and safe is the expected verdict,
// true meaning accepted.
struct GuardCase
{
    const char* text;
    bool safe;
};

// Empty fixture, needed only so TEST_P can run once for each GuardCase value.
class XmlTextGuardCases : public ::testing::TestWithParam<GuardCase>
{
};

// The text is streamed into the failure message so a failing case shows its input, not just its
// index.
TEST_P (XmlTextGuardCases, RefusesWhatTheParserMishandles)
{
    EXPECT_EQ (XmlTextGuard::isSafeToParse (GetParam().text), GetParam().safe) << GetParam().text;
}

// Grouped as accepted everyday texts, then each refused family. The first refused text is split
// into two adjacent literals, which the compiler joins, so that the question marks never sit
// together as a trigraph sequence on compilers that still replace those.
INSTANTIATE_TEST_SUITE_P (Cases,
                          XmlTextGuardCases,
                          ::testing::Values (
                              // What presets and states hold.
                              GuardCase{ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Oryn version=\"1.0.6\"/>", true },
                              GuardCase{ "\r\n  <?xml version=\"1.0\"?><Oryn/>", true },
                              GuardCase{ "<Oryn/>", true },
                              GuardCase{ "<D a=\"&amp;&lt;&gt;&quot;&apos;\"/>", true },
                              GuardCase{ "<D a=\"&#65;&#x42;&#X10FFFF;&#1114111;\"/>", true },
                              GuardCase{ "<D><!-- a comment --></D>", true },
                              // Processing instructions beyond the declaration: the parser can loop forever.
                              GuardCase{ "<r><?"
                                         "?>P",
                                         false },
                              GuardCase{ "<?xml version=\"1.0\"?><Oryn><?pi?>x</Oryn>", false },
                              GuardCase{ "<?xml version=\"1.0\"", false },
                              GuardCase{ "<Oryn/><?late?>", false },
                              // References the parser reads past the end on, or expands itself.
                              GuardCase{ "<D a=\"&#x", false },
                              GuardCase{ "<D>&#", false },
                              GuardCase{ "<D>&#;</D>", false },
                              GuardCase{ "<D>&#x;</D>", false },
                              GuardCase{ "<D>&#0;</D>", false },
                              GuardCase{ "<D>&#x0;</D>", false },
                              GuardCase{ "<D>&#xD800;</D>", false },
                              GuardCase{ "<D>&#x110000;</D>", false },
                              GuardCase{ "<D>&#12345678;</D>", false },
                              GuardCase{ "<D>&#1a;</D>", false },
                              GuardCase{ "<D>&AMP;</D>", false },
                              GuardCase{ "<D>&amp</D>", false },
                              GuardCase{ "<D>&custom;</D>", false },
                              GuardCase{ "<D>a & b</D>", false },
                              GuardCase{ "<D>&", false },
                              // Exponents the number reader overflows on.
                              GuardCase{ "<P value=\"1e999\"/>", true },
                              GuardCase{ "<P value=\"-7.6e-6\" id=\"freqShiftFreq\"/>", true },
                              GuardCase{ "<P value=\"1e000000000000999\"/>", true },
                              GuardCase{ "<P value=\"1e1234567\"/>", false },
                              GuardCase{ "<P value=\"-7.6e-3591239453125\"/>", false },
                              GuardCase{ "<P value=\"5.E+99999999999\"/>", false },
                              GuardCase{ "<P id=\"e12345678\"/>", true }),
                          [] (const auto& testInfo)
                          {
                              // The texts are long and alike: the index keeps the names apart.
                              constexpr size_t shownCharacters = 40;
                              // gtest needs a unique, identifier-safe name for each case.
                              // Forty-character prefixes can coincide, so the index is what
                              // guarantees uniqueness, and the verdict prefix shows at a glance
                              // which way a case is meant to go.
                              return std::string (testInfo.param.safe ? "Accepted" : "Refused") + std::to_string (testInfo.index) + "_"
                                     + oryn::test::caseName (std::string (testInfo.param.text).substr (0, shownCharacters));
                          });
} // namespace
