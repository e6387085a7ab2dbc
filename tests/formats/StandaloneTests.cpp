// The standalone program on an X server with no sound device.

#include "XDisplay.h"

#include <gtest/gtest.h>

namespace
{
using oryn::test::XDisplay;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr int startTimeoutMs = 60000;
constexpr int quitTimeoutMs = 30000;
constexpr int closeRequests = 5;
constexpr int pollMs = 100;

const juce::File program{ ORYN_STANDALONE_PROGRAM };

/** Everything a clean run must not print: sanitizer reports and the framework's own
    leak detector. */
const juce::StringArray faultMarkers{ "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "Leaked objects detected" };

/** The program's output goes to a file: a pipe nobody reads while it runs could stall it. */
bool startLogged (juce::ChildProcess& process, const juce::File& log)
{
    juce::String environment;
#if ORYN_SANITIZED_BUILD
    // Leak checking is off for the test run as a whole; this program must end without leaks.
    // The framework unloads the X libraries it opened before the leak check runs, and what
    // their globals still held would then look leaked: keeping them loaded leaves only real
    // leaks to report.
    environment << "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=1\" "
                << "LD_PRELOAD=\"libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrender.so.1 libXrandr.so.2\" ";
#endif
    const auto command = "exec env " + environment + program.getFullPathName().quoted() + " > " + log.getFullPathName().quoted() + " 2>&1";
    return process.start (juce::StringArray{ "/bin/sh", "-c", command }, 0);
}
} // namespace

TEST (Standalone, StartsWithoutASoundDeviceShowsItsWindowAndQuitsWhenAsked)
{
    if (! XDisplay::isAvailable())
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();

    const auto log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("oryn-standalone", ".log", false);
    const XDisplay::WindowManagerAtoms atoms;
    juce::ChildProcess app;
    ASSERT_TRUE (startLogged (app, log));

    unsigned long window = 0;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
    while (window == 0 && app.isRunning() && juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (pollMs);
        window = XDisplay::findMappedWindow ("Oryn");
    }

    EXPECT_NE (window, 0ul) << "no window named Oryn appeared; output:\n"
                            << log.loadFileAsString();
    if (window != 0)
    {
        // Give it time to draw, then look at it.
        juce::Thread::sleep (1500);
        const auto summary = XDisplay::summarise (XDisplay::screenshot(), XDisplay::windowArea (window));
        EXPECT_GT (summary.pixels, 0);
        EXPECT_GE (summary.distinctColours, 3) << "the window looks blank";
        EXPECT_TRUE (XDisplay::requestClose (window));
    }

    // On a bare X server with no window manager, about one close request in thirty is never
    // seen by the framework's window. A user would click again; so does the test, a few times,
    // and the program must still quit.
    bool finished = false;
    for (int ask = 0; ask < closeRequests && ! finished; ++ask)
    {
        if (ask > 0)
            if (const auto again = XDisplay::findMappedWindow ("Oryn"); again != 0)
                (void) XDisplay::requestClose (again);

        finished = app.waitForProcessToFinish (quitTimeoutMs / closeRequests);
    }

    if (! finished)
        (void) app.kill();
    const auto output = log.loadFileAsString();
    (void) log.deleteFile();

    ASSERT_TRUE (finished) << "it did not quit when asked; output:\n"
                           << output;
    EXPECT_EQ (app.getExitCode(), 0u) << output;
    for (const auto& marker : faultMarkers)
        EXPECT_FALSE (output.contains (marker)) << output;
}
