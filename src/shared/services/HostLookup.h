#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace mv::pluginCore
{
/** Looks a host name up in a way the caller can walk away from.

    The system's resolver cannot be interrupted, and a network request that resolves the name
    by itself waits for the resolver even when the request is cancelled: on a machine whose name
    server never answers, closing a window that checks for updates would hang for as long as
    the resolver's own time-outs. Here the resolver runs on the C library's own helper thread;
    a lookup that is given up is left to finish there, with nothing of the caller's code
    (which may be a plug-in about to be unloaded) on its stack.
*/
class HostLookup
{
public:
    enum class Outcome
    {
        found,
        notFound,
        timedOut,
        stopped
    };

    using StopCondition = std::function<bool()>;

    /** Waits at most timeoutMs for the answer, asking shouldStop every few milliseconds.
        Numeric addresses are found at once. Where names cannot be looked up on their own,
        every name counts as found and the request that follows resolves it. */
    static Outcome lookUp (const juce::String& host, int timeoutMs, const StopCondition& shouldStop);

    static constexpr int pollStepMs = 10;
};
} // namespace mv::pluginCore
