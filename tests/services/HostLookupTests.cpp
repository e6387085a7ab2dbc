// Name lookups that a closing window can walk away from.

#include "services/HostLookup.h"

#include <gtest/gtest.h>

namespace
{
using mv::pluginCore::HostLookup;
using Outcome = HostLookup::Outcome;

constexpr int lookupTimeoutMs = 5000;
// Reserved: no name server may answer for it.
constexpr const char* unknownName = "no-such-host.invalid";

struct LookupCase
{
    const char* name;
    const char* host;
    Outcome expected;
};

class HostLookupAnswers : public testing::TestWithParam<LookupCase>
{
};

TEST_P (HostLookupAnswers, AsTheSystemKnowsTheName)
{
    EXPECT_EQ (HostLookup::lookUp (GetParam().host, lookupTimeoutMs, nullptr), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, HostLookupAnswers, testing::Values (LookupCase{ "Localhost", "localhost", Outcome::found }, LookupCase{ "Ipv4Address", "127.0.0.1", Outcome::found }, LookupCase{ "BracketedIpv6Address", "[::1]", Outcome::found }, LookupCase{ "EmptyName", "", Outcome::notFound }), [] (const testing::TestParamInfo<LookupCase>& lookupCase)
                          { return std::string (lookupCase.param.name); });

TEST (HostLookup, UnknownNameIsNeverFound)
{
    // Depending on the machine's name server the answer comes at once or not at all.
    const auto outcome = HostLookup::lookUp (unknownName, lookupTimeoutMs, nullptr);
    EXPECT_TRUE (outcome == Outcome::notFound || outcome == Outcome::timedOut) << (int) outcome;
}

TEST (HostLookup, NoTimeLeftGivesUpAtOnce)
{
    const auto outcome = HostLookup::lookUp (unknownName, 0, nullptr);
    EXPECT_NE (outcome, Outcome::found);
    EXPECT_NE (outcome, Outcome::stopped);
}

TEST (HostLookup, StopRequestsEndTheWaitAndLaterLookupsStillWork)
{
    // Lookups given up while the resolver may still work on them are kept until it is done;
    // several in a row must neither crash nor disturb the next lookup. (Not too many: the
    // resolver works on a limited number of names at once, the rest queue behind them.)
    constexpr int abandoned = 4;
    for (int i = 0; i < abandoned; ++i)
    {
        const auto outcome = HostLookup::lookUp ("lookup-" + juce::String (i) + ".invalid", lookupTimeoutMs, []
                                                 { return true; });
        EXPECT_TRUE (outcome == Outcome::stopped || outcome == Outcome::notFound) << (int) outcome;
    }

    EXPECT_EQ (HostLookup::lookUp ("localhost", lookupTimeoutMs, nullptr), Outcome::found);
}
} // namespace
