/*
 * Drives the framework's message dispatch on the calling thread, so tests can wait for callbacks
 * posted to the message thread.
 */
#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own dispatcher on Linux, as its plug-in wrappers use it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace oryn::test
{
namespace
{
    constexpr int idleSleepMs = 2;
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        // At the deadline the condition is asked once more, so one that just became true still
        // counts.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        // Sleeps only when no message was pending, so a busy queue is drained without delay.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (idleSleepMs);
    }

    return true;
}

void pumpMessagesFor (int durationMs)
{
    (void) pumpMessagesUntil ([]
                              { return false; },
                              durationMs);
}
} // namespace oryn::test
