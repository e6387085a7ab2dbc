/*
 * Exercises the update checker against a loopback HTTP server. Each test sets routes on the
 * server, builds a checker through the fixture aimed at that server, starts a run and pumps the
 * main thread's message loop until a listener callback arrives. RecordingListener counts both
 * callback kinds and keeps the last values, so tests compare counts and values after a run.
 * Server, processor and listener live for one test. Checkers are local to the test body and
 * destroyed before them, since each is given a pointer to the fixture's listener.
 */
#include "LoopbackHttpServer.h"
#include "MessagePump.h"
#include "TestProcessor.h"
#include "services/UpdateChecker.h"
#include "services/UpdateReply.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
using mv::pluginCore::UpdateChecker;
using oryn::test::LoopbackHttpServer;

// Upper bound for waiting on a callback or a run's end; a check that never calls back fails the
// wait after this long instead of hanging the suite.
constexpr int callbackTimeoutMs = 15000;
// Used by the silent-server test so its run ends well inside callbackTimeoutMs.
constexpr int shortConnectionTimeoutMs = 1000;
// Paths the checker asks for under the default base that makeChecker sets; tests place server
// routes at exactly these paths.
constexpr const char* versionPath = "/releaseNotes/oryn/lastVersion.php";
constexpr const char* changeLogPath = "/releaseNotes/oryn/changeLogMac.php";

// Counts both callback kinds and keeps the last values received; when order is set, each version
// callback appends id, which the ordering test reads.
struct RecordingListener : UpdateChecker::Listener
{
    void versionChecked (UpdateChecker&, bool available, juce::int64 date) override
    {
        ++versionCalls;
        updateAvailable = available;
        releaseDate = date;
        if (order != nullptr)
            order->push_back (id);
    }

    void changeLogReceived (UpdateChecker&, const juce::String& text) override
    {
        ++changeLogCalls;
        changeLog = text;
    }

    // Sum of both kinds, so a wait can spot a new callback of either kind by comparing with a
    // count taken before the run.
    int calls() const { return versionCalls + changeLogCalls; }

    // Back to the starting values; cases within one test share the fixture's listener, so each
    // case clears it before its run.
    void clear()
    {
        versionCalls = changeLogCalls = 0;
        updateAvailable = false;
        releaseDate = -1;
        changeLog = "<none>";
    }

    int versionCalls = 0, changeLogCalls = 0;
    bool updateAvailable = false;
    juce::int64 releaseDate = -1;
    juce::String changeLog{ "<none>" };
    // Not owned; set only in the ordering test, to a vector that outlives the checker.
    std::vector<int>* order = nullptr;
    int id = 0;
};

class UpdateCheck : public testing::Test
{
protected:
    // Runs once for the whole suite, before any checker exists; both spellings are set because
    // either may be the one read.
    static void SetUpTestSuite()
    {
        // Loopback requests must never go through a proxy of the machine.
        ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    }

    // Reads the processor's name and version string at this call, so a test that sets a beta
    // number must do so first. The base defaults to the folder the version and change-log routes
    // live in; another base lets the redirect test start elsewhere.
    std::unique_ptr<UpdateChecker> makeChecker (const std::string& base = "/releaseNotes/oryn")
    {
        auto checker = std::make_unique<UpdateChecker> (processor.getName(), processor.getVersionString (false));
        checker->setReleaseNotesUrl (juce::URL (server.urlFor (base)));
        checker->addListener (&listener);
        return checker;
    }

    /** Runs one check and waits for its callback. */
    void runToCallback (UpdateChecker& checker)
    {
        // Counting before start lets the wait see only a callback from this run, even when the
        // listener heard earlier runs.
        const int before = listener.calls();
        ASSERT_TRUE (checker.start());
        ASSERT_TRUE (oryn::test::pumpMessagesUntil ([&]
                                                    { return listener.calls() > before; },
                                                    callbackTimeoutMs));
        // The callback can arrive before the run has ended; waiting here lets a later start in the
        // same test succeed, since start is refused while a run is going.
        ASSERT_TRUE (checker.waitForRunToEnd (callbackTimeoutMs));
    }

    // Replaces the version route; false in the last field means the server answers, unlike the
    // silent routes of the timeout tests.
    void serveVersion (const std::string& body, int status = 200)
    {
        server.setRoute (versionPath, { status, body, {}, false });
    }

    LoopbackHttpServer server;
    oryn::test::TestProcessor processor;
    RecordingListener listener;
};

// One served body with the availability and release date the version callback must report for it.
struct VersionCase
{
    const char* body;
    bool available;
    juce::int64 releaseDate;
};

TEST_F (UpdateCheck, AnnouncedVersionAgainstTheRunningOne)
{
    // The running version is 1.0.6. A newer version is available, while an equal or older one, or
    // a beta of 1.0.6, is not. A date is reported only when given, else 0. The key matches
    // regardless of case. A leading newline or an empty body announces nothing. An overflowing
    // date is reported as latestReleaseDate.
    const VersionCase cases[] = {
        { "macVersion:1.0.7;macReleaseDate:1700000000000", true, 1700000000000 },
        { "macVersion:1.0.6;macReleaseDate:1600000000000", false, 1600000000000 },
        { "macVersion:1.0.7 beta 3", true, 0 },
        { "macVersion:1.0.6beta5", false, 0 },
        { "MACVERSION:1.0.7", true, 0 },
        { "\nmacVersion:1.0.7", false, 0 },
        { "macVersion:1.0.5;winVersion:2.0.0", false, 0 },
        { "macReleaseDate:99999999999999999999", false, mv::pluginCore::UpdateReply::latestReleaseDate },
        { "", false, 0 },
    };

    for (const auto& c : cases)
    {
        // Names the failing body in the output, since all cases run inside one test.
        SCOPED_TRACE (juce::String (c.body).quoted());
        serveVersion (c.body);
        listener.clear();

        // A fresh checker per case, because a checker keeps its last announcement across runs, as
        // FailedCheckKeepsTheLastAnnouncement shows.
        auto checker = makeChecker();
        runToCallback (*checker);

        EXPECT_EQ (listener.versionCalls, 1);
        EXPECT_EQ (listener.changeLogCalls, 0);
        EXPECT_EQ (listener.updateAvailable, c.available);
        EXPECT_EQ (listener.releaseDate, c.releaseDate);
    }
}

TEST_F (UpdateCheck, RunningBetaIsOlderThanItsRelease)
{
    // Runs as 1.0.6 beta 2: the 1.0.6 release or beta 3 counts as newer, beta 2 or beta 1 does
    // not. The beta is set before makeChecker reads the version string.
    processor.setBetaNumber (2);
    const std::pair<const char*, bool> cases[] = {
        { "macVersion:1.0.6", true },
        { "macVersion:1.0.6 beta 3", true },
        { "macVersion:1.0.6 beta 2", false },
        { "macVersion:1.0.6 beta 1", false },
    };

    for (const auto& [body, available] : cases)
    {
        SCOPED_TRACE (body);
        serveVersion (body);
        auto checker = makeChecker();
        EXPECT_EQ (checker->getLocalVersion().getScore(), 10602);
        runToCallback (*checker);
        EXPECT_EQ (listener.updateAvailable, available);
    }
}

TEST_F (UpdateCheck, RequestCarriesPathAndUserAgent)
{
    serveVersion ("macVersion:1.0.6");
    auto checker = makeChecker();
    runToCallback (*checker);

    // Exactly one request: a plain version check neither retries nor fetches the change log.
    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].path, versionPath);
    // Counting first makes a missing header fail here rather than through at() throwing.
    ASSERT_EQ (requests[0].headers.count ("user-agent"), 1u);
    EXPECT_EQ (requests[0].headers.at ("user-agent"), checker->getUserAgent().toStdString());

    // Name, version without blanks, host, and the real system with its version.
    EXPECT_TRUE (std::regex_match (checker->getUserAgent().toStdString(), std::regex (R"(Oryn/1\.0\.6-Unknown \(Linux [0-9]+\.[0-9]+\))")))
        << checker->getUserAgent();
}

TEST_F (UpdateCheck, UserAgentCarriesTheBetaWithoutBlanks)
{
    processor.setBetaNumber (3);
    const auto checker = makeChecker();
    // The beta number follows the version with no blank, then a dash starts the next part.
    EXPECT_TRUE (checker->getUserAgent().startsWith ("Oryn/1.0.6beta3-"));
}

TEST_F (UpdateCheck, RedirectsAreFollowedUpToFive)
{
    for (const int hops : { 1, 5, 6 })
    {
        SCOPED_TRACE (hops);
        const auto base = "/hops" + std::to_string (hops);

        // Builds a chain of 302 replies under a base of its own per hop count: step i points to
        // step i + 1, and only the last step answers 200 with a newer version. The update shows as
        // available only when the checker follows every hop, which happens when hops is at most
        // maxRedirects.
        for (int i = 0; i < hops; ++i)
            server.setRoute (base + "/" + std::to_string (i) + "/lastVersion.php",
                             { 302, {}, base + "/" + std::to_string (i + 1) + "/lastVersion.php", false });
        server.setRoute (base + "/" + std::to_string (hops) + "/lastVersion.php", { 200, "macVersion:1.0.7", {}, false });

        // Starts at step 0; the checker adds the version page name to this base, reaching the
        // route set above.
        auto checker = makeChecker (base + "/0");
        runToCallback (*checker);
        EXPECT_EQ (listener.updateAvailable, hops <= UpdateChecker::maxRedirects);
    }
}

TEST_F (UpdateCheck, ErrorPagesAreNotReplies)
{
    // A 404 whose body holds a newer version: the body is ignored and the remote version keeps
    // score 0.
    serveVersion ("macVersion:9.9.9", 404);
    auto checker = makeChecker();
    runToCallback (*checker);

    EXPECT_EQ (listener.versionCalls, 1);
    EXPECT_FALSE (listener.updateAvailable);
    EXPECT_EQ (checker->getRemoteVersion().getScore(), 0);
}

TEST_F (UpdateCheck, FailedCheckKeepsTheLastAnnouncement)
{
    serveVersion ("macVersion:1.0.7;macReleaseDate:42");
    auto checker = makeChecker();
    runToCallback (*checker);
    ASSERT_TRUE (listener.updateAvailable);

    // The second run on the same checker fails; the earlier announcement and its date are still
    // what the callback reports.
    serveVersion ("gone", 404);
    runToCallback (*checker);
    EXPECT_EQ (listener.versionCalls, 2);
    EXPECT_TRUE (listener.updateAvailable);
    EXPECT_EQ (listener.releaseDate, 42);
}

TEST_F (UpdateCheck, OversizedAndBinaryRepliesAnnounceNothing)
{
    // One byte over the cap with a valid version at its start, so only the size limit can reject
    // it.
    std::string huge = "macVersion:9.9.9;";
    huge.resize (UpdateChecker::maxReplyBytes + 1, 'x');

    // Fixed seed, so the bytes are the same on every run.
    juce::Random random (99);
    std::string binary (4096, '\0');
    for (auto& c : binary)
        c = (char) random.nextInt (256);

    for (const auto* body : { &huge, &binary })
    {
        serveVersion (*body);
        auto checker = makeChecker();
        runToCallback (*checker);
        EXPECT_FALSE (listener.updateAvailable);
    }
}

TEST_F (UpdateCheck, ReplyJustBelowTheCapIsRead)
{
    std::string body = "macVersion:1.0.7;";
    // Exactly maxReplyBytes long, padded with blanks; accepted, while one byte more is rejected
    // above, so the cap is inclusive.
    body.resize (UpdateChecker::maxReplyBytes, ' ');
    serveVersion (body);

    auto checker = makeChecker();
    runToCallback (*checker);
    EXPECT_TRUE (listener.updateAvailable);
}

TEST_F (UpdateCheck, ChangeLogIsFetchedInChangeLogMode)
{
    server.setRoute (changeLogPath, { 200, "1.0.7\n- a brighter tail", {}, false });
    auto checker = makeChecker();

    // In change-log mode the run fetches the change-log page instead of the version page and
    // reports through changeLogReceived; the mode switches off after the run.
    checker->setChangeLogMode (true);
    runToCallback (*checker);

    EXPECT_EQ (listener.changeLogCalls, 1);
    EXPECT_EQ (listener.versionCalls, 0);
    EXPECT_EQ (listener.changeLog, "1.0.7\n- a brighter tail");
    EXPECT_FALSE (checker->isChangeLogMode()) << "the next run checks the version again";
    EXPECT_EQ (server.getRequests().back().path, changeLogPath);
}

TEST_F (UpdateCheck, ChangeLogCanFollowFromTheVersionCallback)
{
    // What the editor does when a newer version is announced.
    struct ChainingListener : RecordingListener
    {
        // Starts a change-log run from inside the version callback, but only when an update was
        // announced.
        void versionChecked (UpdateChecker& checker, bool available, juce::int64 date) override
        {
            RecordingListener::versionChecked (checker, available, date);
            if (! available)
                return;

            (void) checker.waitForRunToEnd (50);
            checker.setChangeLogMode (true);
            restarted = checker.start();
        }

        bool restarted = false;
    } chaining;

    serveVersion ("macVersion:1.0.7");
    server.setRoute (changeLogPath, { 200, "news", {}, false });
    auto checker = makeChecker();
    // Swaps listeners so that only the chaining one hears both callbacks.
    checker->removeListener (&listener);
    checker->addListener (&chaining);

    ASSERT_TRUE (checker->start());
    ASSERT_TRUE (oryn::test::pumpMessagesUntil ([&]
                                                { return chaining.changeLogCalls == 1; },
                                                callbackTimeoutMs));

    EXPECT_TRUE (chaining.restarted);
    EXPECT_EQ (chaining.versionCalls, 1);
    EXPECT_EQ (chaining.changeLog, "news");
    // The mode is off again after the chained change-log run.
    EXPECT_FALSE (checker->isChangeLogMode());
}

TEST_F (UpdateCheck, MissingChangeLogPageGivesAnEmptyText)
{
    // A 200 reply carrying the page-not-available text is reported as an empty change log, not as
    // the page.
    server.setRoute (changeLogPath, { 200, "<p>Sorry, the page you're looking for is not available.</p>", {}, false });
    auto checker = makeChecker();

    checker->setChangeLogMode (true);
    runToCallback (*checker);

    EXPECT_EQ (listener.changeLogCalls, 1);
    EXPECT_EQ (listener.changeLog, "");
}

TEST_F (UpdateCheck, ClosedPortReportsNoUpdate)
{
    // Built by hand because the URL points at a port with nothing listening, not at the fixture's
    // server.
    auto checker = std::make_unique<UpdateChecker> (processor.getName(), processor.getVersionString (false));
    checker->setReleaseNotesUrl (juce::URL ("http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort()) + "/releaseNotes/oryn"));
    checker->addListener (&listener);
    runToCallback (*checker);

    EXPECT_EQ (listener.versionCalls, 1);
    EXPECT_FALSE (listener.updateAvailable);
    // A connection failure still calls back once, with no update and date 0.
    EXPECT_EQ (listener.releaseDate, 0);
}

TEST_F (UpdateCheck, SilentServerTimesOutWithNoUpdate)
{
    // Silent route: the server takes the request but never answers, so only the short connection
    // timeout ends the run.
    server.setRoute (versionPath, { 200, {}, {}, true });
    auto checker = makeChecker();
    checker->setConnectionTimeoutMs (shortConnectionTimeoutMs);
    runToCallback (*checker);

    EXPECT_EQ (listener.versionCalls, 1);
    EXPECT_FALSE (listener.updateAvailable);
}

TEST_F (UpdateCheck, DestroyedDuringTheStartDelayNeverCalls)
{
    serveVersion ("macVersion:1.0.7");
    {
        // Destroyed right after start, inside the start delay; afterwards no request reaches the
        // server and no callback comes, even while messages are pumped.
        auto checker = makeChecker();
        ASSERT_TRUE (checker->start());
    }

    oryn::test::pumpMessagesFor (500);
    EXPECT_EQ (listener.calls(), 0);
    EXPECT_TRUE (server.getRequests().empty());
}

TEST_F (UpdateCheck, DestroyedDuringARequestStopsItAndNeverCalls)
{
    // A silent route and a long timeout keep the request open until the checker is destroyed.
    server.setRoute (versionPath, { 200, {}, {}, true });
    auto checker = makeChecker();
    checker->setConnectionTimeoutMs (60000);
    ASSERT_TRUE (checker->start());
    // Waits until the request has reached the server, so destruction happens mid-request.
    ASSERT_TRUE (oryn::test::pumpMessagesUntil ([&]
                                                { return ! server.getRequests().empty(); },
                                                callbackTimeoutMs));

    // Without cancelling, the destructor would wait for the whole stop timeout.
    const auto started = juce::Time::getMillisecondCounter();
    checker.reset();
    // Half of stopTimeoutMs leaves room for scheduling yet still fails if the destructor waits out
    // the stop timeout.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) UpdateChecker::stopTimeoutMs / 2);

    // Pumping afterwards lets any callback posted before destruction show up.
    oryn::test::pumpMessagesFor (300);
    EXPECT_EQ (listener.calls(), 0);
}

TEST_F (UpdateCheck, UnknownServerNameSendsNothingAndAnnouncesNothing)
{
    serveVersion ("macVersion:1.0.7");
    auto checker = makeChecker();
    juce::String askedFor;
    // Replaces the name lookup with one that records the host asked for and reports not found; the
    // checker then sends nothing and reports no update once.
    checker->setHostLookup ([&] (const juce::String& host, int, const auto&)
                            {
                                askedFor = host;
                                return mv::pluginCore::HostLookup::Outcome::notFound; });
    runToCallback (*checker);

    EXPECT_EQ (askedFor, "127.0.0.1");
    EXPECT_TRUE (server.getRequests().empty());
    EXPECT_EQ (listener.versionCalls, 1);
    EXPECT_FALSE (listener.updateAvailable);
}

TEST_F (UpdateCheck, DestroyedDuringANameLookupStopsItAndNeverCalls)
{
    // A name server that never answers: the lookup lasts until it is told to stop.
    constexpr int lookupSafetyLimitMs = 60000;
    serveVersion ("macVersion:1.0.7");
    auto checker = makeChecker();
    // Atomic because the lookup runs off the test thread while the test thread waits on and reads
    // these flags.
    std::atomic<bool> looking{ false }, stopped{ false };
    checker->setHostLookup ([&] (const juce::String&, int, const auto& shouldStop)
                            {
                                looking = true;
                                const auto end = juce::Time::getMillisecondCounter() + lookupSafetyLimitMs;
                                // Polls shouldStop every pollStepMs; the safety limit only keeps a
                                // stop that never arrives from hanging the test.
                                while (! shouldStop() && juce::Time::getMillisecondCounter() < end)
                                    juce::Thread::sleep (mv::pluginCore::HostLookup::pollStepMs);
                                stopped = shouldStop();
                                return mv::pluginCore::HostLookup::Outcome::stopped; });
    ASSERT_TRUE (checker->start());
    ASSERT_TRUE (oryn::test::pumpMessagesUntil ([&]
                                                { return looking.load(); },
                                                callbackTimeoutMs));

    // Destroying the checker must raise the stop signal, and the lookup sees it before it returns.
    checker.reset();
    EXPECT_TRUE (stopped);

    oryn::test::pumpMessagesFor (300);
    EXPECT_EQ (listener.calls(), 0);
    EXPECT_TRUE (server.getRequests().empty());
}

TEST_F (UpdateCheck, ListenersAreCalledNewestFirstAndOnlyOnce)
{
    serveVersion ("macVersion:1.0.7");
    std::vector<int> order;
    // first is added twice and second once in between; the expected order 2, 1 shows the repeated
    // add is ignored and the newest listener is called first.
    RecordingListener first, second;
    first.order = second.order = &order;
    first.id = 1;
    second.id = 2;

    auto checker = makeChecker();
    checker->removeListener (&listener);
    checker->addListener (&first);
    checker->addListener (&second);
    checker->addListener (&first);

    ASSERT_TRUE (checker->start());
    ASSERT_TRUE (oryn::test::pumpMessagesUntil ([&]
                                                { return order.size() >= 2; },
                                                callbackTimeoutMs));
    // Extra pumping after two calls gives a duplicate call time to appear.
    oryn::test::pumpMessagesFor (50);

    EXPECT_EQ (order, (std::vector<int>{ 2, 1 }));
}

TEST_F (UpdateCheck, ListenerMayRemoveItselfDuringTheCall)
{
    struct SelfRemoving : UpdateChecker::Listener
    {
        // Removes itself from inside its own callback; the checker keeps calling the fixture's
        // listener.
        void versionChecked (UpdateChecker& checker, bool, juce::int64) override
        {
            ++calls;
            checker.removeListener (this);
        }
        void changeLogReceived (UpdateChecker&, const juce::String&) override {}
        int calls = 0;
    } selfRemoving;

    serveVersion ("macVersion:1.0.7");
    auto checker = makeChecker();
    checker->addListener (&selfRemoving);

    runToCallback (*checker);
    runToCallback (*checker);

    // Called on the first run only, while the fixture's listener hears both runs.
    EXPECT_EQ (selfRemoving.calls, 1);
    EXPECT_EQ (listener.versionCalls, 2);
}

TEST_F (UpdateCheck, OnlyOneRunAtATime)
{
    serveVersion ("macVersion:1.0.7");
    auto checker = makeChecker();

    ASSERT_TRUE (checker->start());
    // A second start while the first run is going is refused, and the server sees a single
    // request.
    EXPECT_FALSE (checker->start());
    EXPECT_TRUE (checker->isRunning());

    ASSERT_TRUE (oryn::test::pumpMessagesUntil ([&]
                                                { return listener.calls() == 1; },
                                                callbackTimeoutMs));
    ASSERT_TRUE (checker->waitForRunToEnd (callbackTimeoutMs));
    EXPECT_EQ (server.getRequests().size(), 1u);
}
} // namespace
