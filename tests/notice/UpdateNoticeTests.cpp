/*
 * Drives the editor's update check against a loopback HTTP server. Each test judges the check by
 * the settings it leaves and by the requests the server logs: whether the version is queried, and
 * whether a change log is requested and shown. Every test starts from cleared test folders and a
 * fresh processor pointed at this test's server, and reads its clock from seams.now. A test opens
 * an editor, pumps messages until the check has stored its time, waits for the checker's run to
 * end, then lets a quiet period pass. That way a request that should not happen would still be
 * logged before the counts are read.
 */
#include "MessagePump.h"
#include "NoticeTestSupport.h"
#include "TestFolders.h"
#include "services/UpdateReply.h"

#include <gtest/gtest.h>

using namespace oryn::test;
using mv::pluginCore::PluginEditor;
using mv::pluginCore::UpdateChecker;

namespace
{
// Upper bound for every wait on a reply, a visible overlay or the end of the checker's run; the
// ASSERTs around these waits stop the test once it passes.
constexpr int replyTimeoutMs = 15000;
// Long enough for a request that should not happen to reach the loopback server.
constexpr int quietPeriodMs = 400;
// Base URL path handed to the processor; both routes below lie under it, and the tests count
// requests on those exact paths.
constexpr const char* releaseNotesPath = "/releaseNotes/oryn";
constexpr const char* versionPath = "/releaseNotes/oryn/lastVersion.php";
constexpr const char* changeLogPath = "/releaseNotes/oryn/changeLogMac.php";
// Served as the change log; the overlay's text is compared to it exactly.
constexpr const char* changeLogText = "Oryn 1.0.7\n- Smoother pitch shifting\n- Fewer clicks when freezing";

// Fixture shared by every suite in this file: each test gets its own seams, server and processor.
class UpdateNotice : public testing::Test
{
protected:
    // Runs once before the tests of each suite, so the variables are set before any processor or
    // editor is made.
    static void SetUpTestSuite()
    {
        // Loopback requests must never go through a proxy of the machine.
        ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    }

    void SetUp() override
    {
        // No settings file: every test starts as a first installation.
        TestFolders::clear();
        // Built only after the folders are cleared, so the processor reads no stored times.
        makeProcessor (server.urlFor (releaseNotesPath));
    }

    // Drops the old processor before building the new one, so two never exist at once; FailedCheck
    // calls it again to point a processor at a closed port.
    void makeProcessor (const std::string& releaseNotesBase)
    {
        processor.reset();
        processor = std::make_unique<LoopbackOrynProcessor> (releaseNotesBase, "https://www.example.org/product/oryn");
    }

    // Serves a 200 reply as semicolon-separated key:value pairs; version "1.0.7" with date 5000
    // gives "macVersion:1.0.7;macReleaseDate:5000".
    void serveVersion (const std::string& version, juce::int64 releaseDate)
    {
        server.setRoute (versionPath, { 200, "macVersion:" + version + ";macReleaseDate:" + std::to_string (releaseDate), {}, false });
    }

    // Counts every logged request to path since the server started, not just since the last editor
    // opened, so counts grow across reopenings.
    int requestsTo (const std::string& path) const
    {
        int count = 0;
        for (const auto& r : server.getRequests())
            count += r.path == path ? 1 : 0;
        return count;
    }

    // Stores the value as its decimal text, the same form the tests later compare with
    // juce::String (value).
    void setSetting (const juce::Identifier& key, juce::int64 value)
    {
        processor->getSettings().setValue (key, juce::String (value));
    }

    // An empty result means the key was never written, which the tests read as "never checked" or
    // "never shown".
    std::optional<juce::String> setting (const juce::Identifier& key) { return readSetting (*processor, key); }

    /** Waits until the editor's check has recorded its time and its runs have ended. */
    void waitForVersionCheck (PluginEditor& editor)
    {
        // The stored check time is the first visible sign that the check ran; the run may still be
        // busy, so the wait for its end comes next.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return setting (PluginEditor::lastVersionCheckKey).has_value(); },
                                        replyTimeoutMs));
        ASSERT_TRUE (editor.getUpdateChecker().waitForRunToEnd (replyTimeoutMs));
        // Gives a request or callback that should not happen time to reach the server or the
        // settings before the test reads them.
        pumpMessagesFor (quietPeriodMs);
    }

    // Declared first, so it is destroyed after the processor and the server.
    ScopedNoticeSeams seams;
    LoopbackHttpServer server;
    std::unique_ptr<LoopbackOrynProcessor> processor;
};

TEST_F (UpdateNotice, ChecksOnceADayAcrossEditors)
{
    // A version released thirty days back; after this check no change-log time is stored.
    serveVersion ("1.0.6", seams.now - 30 * dayMs);
    // Kept because seams.now is moved forward in the loop below.
    const auto firstOpening = seams.now;

    {
        // 0 plus one day lies in the past: the first editor ever checks.
        auto editor = openEditor (*processor);
        waitForVersionCheck (*editor);
        EXPECT_EQ (requestsTo (versionPath), 1);
        EXPECT_EQ (setting (PluginEditor::lastVersionCheckKey), juce::String (firstOpening));
        // No change log was shown, so its time stays unwritten.
        EXPECT_FALSE (setting (PluginEditor::lastChangeLogTimeKey).has_value());
    }

    struct Reopening
    {
        juce::int64 sinceFirst;
        int expectedRequests;
    };
    // Offsets from the first opening with the cumulative request count expected. The second check
    // comes only once a full day has passed: one millisecond short of a day still leaves one
    // request.
    const Reopening reopenings[] = {
        { 1 * hourMs, 1 }, // the same day
        { dayMs - 1, 1 }, // one millisecond short of a day
        { dayMs, 2 }, // a full day later
    };

    for (const auto& r : reopenings)
    {
        SCOPED_TRACE (r.sinceFirst);
        // Moves the clock for this reopening only; the stored check time stays at firstOpening.
        seams.now = firstOpening + r.sinceFirst;
        auto editor = openEditor (*processor);
        // Read right after opening: none of the earlier reopenings checked, so every editor still
        // starts from the first opening's time.
        EXPECT_EQ (editor->getLastVersionCheck(), firstOpening);
        // Pumps first so a due check can start, waits for any run to end, then pumps again so its
        // request is logged before counting.
        pumpMessagesFor (quietPeriodMs);
        ASSERT_TRUE (editor->getUpdateChecker().waitForRunToEnd (replyTimeoutMs));
        pumpMessagesFor (quietPeriodMs);
        EXPECT_EQ (requestsTo (versionPath), r.expectedRequests);
    }
}

TEST_F (UpdateNotice, TurnedOffInTheSettingsNeverChecks)
{
    serveVersion ("1.0.7", seams.now - hourMs);
    // "0" under this key turns the check off before the editor opens.
    processor->getSettings().setValue (PluginEditor::checkForUpdatesKey, "0");

    auto editor = openEditor (*processor);
    pumpMessagesFor (quietPeriodMs);

    EXPECT_FALSE (editor->shouldCheckForUpdates());
    // Not even the version is asked for.
    EXPECT_TRUE (server.getRequests().empty());
    // Unlike a failed check, a check that never runs records no time.
    EXPECT_FALSE (setting (PluginEditor::lastVersionCheckKey).has_value());
}

// Times are taken back from the opening; requested says whether the change log should be fetched
// and shown.
struct ChangeLogCase
{
    const char* name;
    juce::int64 releasedAgo;
    juce::int64 shownAgo;
    bool requested;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo (const ChangeLogCase& c, std::ostream* os)
{
    *os << c.name;
}

// The UpdateNotice fixture, run once per ChangeLogCase.
class ChangeLogWindow : public UpdateNotice,
                        public testing::WithParamInterface<ChangeLogCase>
{
};

TEST_P (ChangeLogWindow, RequestsAndShowsTheChangeLogOnlyWhenDue)
{
    const auto& c = GetParam();
    const auto opening = seams.now;
    // A last check two days back makes this opening's check due.
    setSetting (PluginEditor::lastVersionCheckKey, opening - 2 * dayMs);
    setSetting (PluginEditor::lastChangeLogTimeKey, opening - c.shownAgo);
    serveVersion ("1.0.7", opening - c.releasedAgo);
    server.setRoute (changeLogPath, { 200, changeLogText, {}, false });

    auto editor = openEditor (*processor);
    auto& overlay = editor->getChangeLogOverlay();

    // When the change log is expected, the visible overlay is the signal to wait for; otherwise
    // the test waits for the recorded check.
    if (c.requested)
    {
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return overlay.isVisible(); },
                                        replyTimeoutMs));
        EXPECT_EQ (overlay.getChangeLogText(), changeLogText);
        // Showing the change log moves its stored time to this opening.
        EXPECT_EQ (setting (PluginEditor::lastChangeLogTimeKey), juce::String (opening));
    }
    else
    {
        waitForVersionCheck (*editor);
        EXPECT_FALSE (overlay.isVisible());
        // Nothing shown, so the earlier time is kept as written.
        EXPECT_EQ (setting (PluginEditor::lastChangeLogTimeKey), juce::String (opening - c.shownAgo));
    }

    EXPECT_EQ (requestsTo (changeLogPath), c.requested ? 1 : 0);
    // In both branches the version check itself is recorded at the opening.
    EXPECT_EQ (setting (PluginEditor::lastVersionCheckKey), juce::String (opening));
}

// The cases pin boundaries for version 1.0.7. With a release two days old, eight days since the
// last showing fetches the change log, while exactly seven or three do not. A release one hour old
// fetches it a day after the last showing; a release exactly a day old, made at the moment of the
// last showing, does not. The last lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P (Windows,
                          ChangeLogWindow,
                          testing::Values (ChangeLogCase{ "ReleasedTwoDaysAgoShownThreeDaysAgo", 2 * dayMs, 3 * dayMs, false },
                                           ChangeLogCase{ "ReleasedTwoDaysAgoShownEightDaysAgo", 2 * dayMs, 8 * dayMs, true },
                                           ChangeLogCase{ "ReleasedTwoDaysAgoShownExactlySevenDaysAgo", 2 * dayMs, 7 * dayMs, false },
                                           ChangeLogCase{ "ReleasedAnHourAgoShownYesterday", hourMs, dayMs, true },
                                           ChangeLogCase{ "ReleasedExactlyADayAgoShownYesterday", dayMs, dayMs, false }),
                          [] (const testing::TestParamInfo<ChangeLogCase>& testCase)
                          { return std::string (testCase.param.name); });

// A version reply of 1.0.6 with a last showing thirty days back and a release an hour old.
// MissingChangeLogPageShowsNoPanelButCountsAsShown sets up the same times with 1.0.7 and gets a
// change-log request; here none is made.
TEST_F (UpdateNotice, NoNewerVersionAsksForNoChangeLog)
{
    setSetting (PluginEditor::lastChangeLogTimeKey, seams.now - 30 * dayMs);
    serveVersion ("1.0.6", seams.now - hourMs);
    server.setRoute (changeLogPath, { 200, changeLogText, {}, false });

    auto editor = openEditor (*processor);
    waitForVersionCheck (*editor);

    EXPECT_EQ (requestsTo (changeLogPath), 0);
    EXPECT_FALSE (editor->getChangeLogOverlay().isVisible());
}

// bodyBytes above 0 pads the version body with spaces to that length; closedPort points the
// processor at a port with no listener.
struct FailureCase
{
    const char* name;
    int status;
    size_t bodyBytes; // 0: a short announcement of a newer version
    bool closedPort;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo (const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedCheck : public UpdateNotice,
                    public testing::WithParamInterface<FailureCase>
{
};

// Checks that a failed check still records its time, shows nothing and asks for no change log.
TEST_P (FailedCheck, RecordsTheCheckAndShowsNothing)
{
    const auto& c = GetParam();
    setSetting (PluginEditor::lastChangeLogTimeKey, seams.now - 30 * dayMs);
    server.setRoute (changeLogPath, { 200, changeLogText, {}, false });

    // Announces 1.0.7 an hour old while the last showing is thirty days back; the same setup in
    // MissingChangeLogPageShowsNoPanelButCountsAsShown leads to a change-log request, so a request
    // count of 0 shows that the failure stopped the run.
    std::string body = "macVersion:1.0.7;macReleaseDate:" + std::to_string (seams.now - hourMs);
    // resize only pads here, since any case with bodyBytes set asks for more bytes than the short
    // body has.
    if (c.bodyBytes > 0)
        body.resize (c.bodyBytes, ' ');
    server.setRoute (versionPath, { c.status, body, {}, false });

    // The replacement processor never reaches this test's server, so its routes go unused.
    if (c.closedPort)
        makeProcessor ("http://127.0.0.1:" + std::to_string (LoopbackHttpServer::findClosedPort()) + releaseNotesPath);

    auto editor = openEditor (*processor);
    waitForVersionCheck (*editor);

    // The next attempt comes a day later.
    EXPECT_EQ (setting (PluginEditor::lastVersionCheckKey), juce::String (seams.now));
    // A failed check leaves the change-log time as it was.
    EXPECT_EQ (setting (PluginEditor::lastChangeLogTimeKey), juce::String (seams.now - 30 * dayMs));
    EXPECT_EQ (requestsTo (changeLogPath), 0);
    EXPECT_FALSE (editor->getChangeLogOverlay().isVisible());
}

// Covers no listener, a 404, a 503 and a 200 reply one byte longer than
// UpdateChecker::maxReplyBytes.
INSTANTIATE_TEST_SUITE_P (Failures,
                          FailedCheck,
                          testing::Values (FailureCase{ "ClosedPort", 200, 0, true },
                                           FailureCase{ "NotFound", 404, 0, false },
                                           FailureCase{ "ServerError", 503, 0, false },
                                           FailureCase{ "BodyOverTheCap", 200, UpdateChecker::maxReplyBytes + 1, false }),
                          [] (const testing::TestParamInfo<FailureCase>& testCase)
                          { return std::string (testCase.param.name); });

// The change-log page answers 200 but contains UpdateReply::missingPageText inside HTML; the test
// expects no overlay, yet the showing time moves to now.
TEST_F (UpdateNotice, MissingChangeLogPageShowsNoPanelButCountsAsShown)
{
    setSetting (PluginEditor::lastChangeLogTimeKey, seams.now - 30 * dayMs);
    serveVersion ("1.0.7", seams.now - hourMs);
    server.setRoute (changeLogPath, { 200, std::string ("<html>Sorry, ") + mv::pluginCore::UpdateReply::missingPageText + ".</html>", {}, false });

    auto editor = openEditor (*processor);
    // No overlay will appear, so the change-log request itself is what the test waits for.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return requestsTo (changeLogPath) == 1; },
                                    replyTimeoutMs));
    ASSERT_TRUE (editor->getUpdateChecker().waitForRunToEnd (replyTimeoutMs));
    pumpMessagesFor (quietPeriodMs);

    EXPECT_FALSE (editor->getChangeLogOverlay().isVisible());
    EXPECT_EQ (setting (PluginEditor::lastChangeLogTimeKey), juce::String (seams.now));
}

TEST_F (UpdateNotice, ClosingDuringASlowReplyReturnsPromptlyWithoutCallbacks)
{
    // Well below the checker's connection timeout: the close cancels the request instead
    // of waiting it out.
    constexpr juce::uint32 promptCloseMs = 5000;
    // A route with an empty body and the last field true, used here as the slow reply the test
    // name speaks of.
    server.setRoute (versionPath, { 200, {}, {}, true });

    auto editor = openEditor (*processor);
    // Waits until the request has arrived, so the editor is destroyed while the reply is still
    // pending.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return requestsTo (versionPath) == 1; },
                                    replyTimeoutMs));

    const auto started = juce::Time::getMillisecondCounter();
    editor.reset();
    // Measures only the editor's destruction against promptCloseMs.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, promptCloseMs);

    // A callback reaching the destroyed editor would show up here (under the address
    // sanitizer) or as a recorded check.
    pumpMessagesFor (quietPeriodMs);
    // The reply never completed and the editor is gone, so no check time may be stored.
    EXPECT_FALSE (setting (PluginEditor::lastVersionCheckKey).has_value());
}
} // namespace

namespace
{
// Raw stored texts for both times, whether the version is expected to be queried, and whether the
// change log is expected to show.
struct StoredTimesCase
{
    const char* name;
    const char* lastVersionCheck;
    const char* lastChangeLogTime;
    bool checks;
    bool showsChangeLog;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo (const StoredTimesCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredTimes : public UpdateNotice,
                    public testing::WithParamInterface<StoredTimesCase>
{
};

// Opens an editor over stored times that are unreadable, negative or as large as an int64 can
// hold.
TEST_P (StoredTimes, UnreadableTimesCountAsNeverAndHugeOnesDoNotOverflow)
{
    const auto& c = GetParam();
    // Written as raw text, unlike setSetting, so text that is not a number can be stored.
    processor->getSettings().setValue (PluginEditor::lastVersionCheckKey, c.lastVersionCheck);
    processor->getSettings().setValue (PluginEditor::lastChangeLogTimeKey, c.lastChangeLogTime);
    // A 1.0.7 release two days old, served for every case.
    serveVersion ("1.0.7", seams.now - 2 * dayMs);
    server.setRoute (changeLogPath, { 200, changeLogText, {}, false });

    auto editor = openEditor (*processor);
    pumpMessagesFor (quietPeriodMs);
    ASSERT_TRUE (editor->getUpdateChecker().waitForRunToEnd (replyTimeoutMs));
    // Only the cases that show the change log wait for the overlay; the others rely on the quiet
    // periods.
    if (c.showsChangeLog)
    {
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return editor->getChangeLogOverlay().isVisible(); },
                                        replyTimeoutMs));
    }
    pumpMessagesFor (quietPeriodMs);

    EXPECT_EQ (requestsTo (versionPath), c.checks ? 1 : 0);
    EXPECT_EQ (editor->getChangeLogOverlay().isVisible(), c.showsChangeLog);
}

// "12abc", "soon" and "-5" behave like no stored time: the version is queried and the change log
// shown. 9223372036854775807, the largest int64, as the check time means no check is made, so
// adding a day to it must not wrap into the past. The same value as the showing time lets the
// check run but shows nothing.
INSTANTIATE_TEST_SUITE_P (Settings,
                          StoredTimes,
                          testing::Values (StoredTimesCase{ "Garbage", "12abc", "soon", true, true },
                                           StoredTimesCase{ "Negative", "-5", "-5", true, true },
                                           StoredTimesCase{ "LargestVersionCheck", "9223372036854775807", "0", false, false },
                                           StoredTimesCase{ "LargestChangeLogTime", "0", "9223372036854775807", true, false }),
                          [] (const testing::TestParamInfo<StoredTimesCase>& testCase)
                          { return std::string (testCase.param.name); });
} // namespace
