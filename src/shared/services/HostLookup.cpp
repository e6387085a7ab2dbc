#include "HostLookup.h"

#if JUCE_LINUX
    #include <netdb.h>

    #include <algorithm>
    #include <memory>
    #include <mutex>
    #include <string>
    #include <vector>
#endif

namespace mv::pluginCore
{
#if JUCE_LINUX
namespace
{
    constexpr long nanosecondsPerMillisecond = 1000000;

    /** What the C library reads and writes while the lookup runs: it must stay in place until
        the lookup ends, even when its caller has gone. */
    struct PendingLookup
    {
        explicit PendingLookup (const juce::String& hostName) : host (hostName.toStdString())
        {
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            request.ar_name = host.c_str();
            request.ar_request = &hints;
        }

        ~PendingLookup()
        {
            if (request.ar_result != nullptr)
                ::freeaddrinfo (request.ar_result);
        }

        bool isRunning() { return ::gai_error (&request) == EAI_INPROGRESS; }

        std::string host;
        addrinfo hints{};
        gaicb request{};

        JUCE_DECLARE_NON_COPYABLE (PendingLookup)
    };

    /** Lookups given up while the resolver was still working on them. They are freed once it
        has finished; kept reachable from here, never destroyed at exit, because the resolver
        may still write into them then. */
    class AbandonedLookups
    {
    public:
        static void keep (std::unique_ptr<PendingLookup> lookup)
        {
            static auto* const instance = new AbandonedLookups();
            const std::lock_guard<std::mutex> lock (instance->mutex);

            auto& kept = instance->lookups;
            kept.erase (std::remove_if (kept.begin(), kept.end(), [] (const auto& l)
                                        { return ! l->isRunning(); }),
                        kept.end());
            kept.push_back (std::move (lookup));
        }

    private:
        std::mutex mutex;
        std::vector<std::unique_ptr<PendingLookup>> lookups;
    };

    void giveUp (std::unique_ptr<PendingLookup> lookup)
    {
        // Cancelled before it started, or already finished: nothing refers to it any more.
        if (::gai_cancel (&lookup->request) != EAI_NOTCANCELED)
            return;

        AbandonedLookups::keep (std::move (lookup));
    }

    bool isNumericAddress (const juce::String& host)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_flags = AI_NUMERICHOST;
        addrinfo* result = nullptr;

        const auto numeric = ::getaddrinfo (host.toRawUTF8(), nullptr, &hints, &result) == 0;
        if (result != nullptr)
            ::freeaddrinfo (result);

        return numeric;
    }
} // namespace

HostLookup::Outcome HostLookup::lookUp (const juce::String& hostName, int timeoutMs, const StopCondition& shouldStop)
{
    // "[::1]" as a URL writes it.
    const auto host = hostName.startsWithChar ('[') && hostName.endsWithChar (']')
                          ? hostName.substring (1, hostName.length() - 1)
                          : hostName;

    if (host.isEmpty())
        return Outcome::notFound;

    if (isNumericAddress (host))
        return Outcome::found;

    auto lookup = std::make_unique<PendingLookup> (host);
    gaicb* requests[] = { &lookup->request };

    // The resolver could not even be asked: let the request try on its own.
    if (::getaddrinfo_a (GAI_NOWAIT, requests, 1, nullptr) != 0)
        return Outcome::found;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (lookup->isRunning())
    {
        if (shouldStop != nullptr && shouldStop())
        {
            giveUp (std::move (lookup));
            return Outcome::stopped;
        }

        if (juce::Time::getMillisecondCounter() >= deadline)
        {
            giveUp (std::move (lookup));
            return Outcome::timedOut;
        }

        const timespec step{ 0, pollStepMs * nanosecondsPerMillisecond };
        const gaicb* const waitingFor[] = { &lookup->request };
        ::gai_suspend (waitingFor, 1, &step);
    }

    return ::gai_error (&lookup->request) == 0 ? Outcome::found : Outcome::notFound;
}
#else
HostLookup::Outcome HostLookup::lookUp (const juce::String& host, int, const StopCondition&)
{
    return host.isEmpty() ? Outcome::notFound : Outcome::found;
}
#endif
} // namespace mv::pluginCore
