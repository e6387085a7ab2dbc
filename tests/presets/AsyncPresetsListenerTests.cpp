/*
 * Tests that AsyncPresetsListener takes the preset manager's notifications, which may fire on any
 * thread, and hands them to its callbacks later on the message thread. Received builds the pair of
 * callbacks. It counts every call, notes any call made off the message thread, and logs the order
 * of dirty and loaded events. Each test builds an adapter on the fixture's manager and provokes
 * changes. It then either pumps messages until a call arrives or calls deliverPending directly.
 * The last test builds and destroys adapters while another thread keeps toggling the flag.
 */
#include "MessagePump.h"
#include "PresetTestSupport.h"
#include "editor/AsyncPresetsListener.h"

#include <thread>

using namespace oryn::test;
using mv::pluginCore::AsyncPresetsListener;

namespace
{
// Limit in milliseconds for each pumpMessagesUntil wait below; the waits assert its result, so a
// delivery that never comes fails the test.
constexpr int deliveryTimeoutMs = 15000;

/** What reached the interface side, and on which thread. */
struct Received
{
    // The first callback takes dirty changes, the second takes loads; both capture this, so a
    // Received must outlive every adapter built from it, as the fixture member does.
    AsyncPresetsListener::Callbacks callbacks()
    {
        return { [this] (bool isDirty)
                 {
                     record();
                     dirtyValues.push_back (isDirty);
                     order.push_back ("dirty");
                 },
                 [this] (const juce::File& file)
                 {
                     record();
                     loadedFiles.push_back (file);
                     order.push_back ("loaded");
                 } };
    }

    // Runs first in both callbacks, so the counters already include a call by the time its value
    // or file is logged.
    void record()
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            offMessageThread.fetch_add (1);
        calls.fetch_add (1);
    }

    // Atomic because record runs on whichever thread delivers, while the test thread reads them;
    // the vectors are only read after delivery has been waited for.
    std::atomic<int> calls{ 0 }, offMessageThread{ 0 };
    std::vector<bool> dirtyValues;
    std::vector<juce::File> loadedFiles;
    std::vector<std::string> order;
};

class AsyncPresetsListenerTest : public PresetTest
{
protected:
    Received received;
};

TEST_F (AsyncPresetsListenerTest, DirtyChangeOnTheAudioThreadArrivesLaterOnTheMessageThread)
{
    AsyncPresetsListener adapter (manager(), received.callbacks());

    std::thread audio ([this]
                       { manager().markDirty(); });
    audio.join();

    // Checked after join, so the change on the other thread has finished and still no callback has
    // run.
    EXPECT_EQ (received.calls.load(), 0) << "nothing is called on the thread that changed the flag";

    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return received.calls.load() > 0; },
                                    deliveryTimeoutMs));
    EXPECT_EQ (received.offMessageThread.load(), 0);
    EXPECT_EQ (received.dirtyValues, std::vector<bool>{ true });
}

// Three changes with no delivery in between end with the flag true, so the first deliverPending
// reports true once; the second finds nothing changed since and adds no call.
TEST_F (AsyncPresetsListenerTest, ChangesBetweenDeliveriesArriveAsOneCallWithTheCurrentState)
{
    AsyncPresetsListener adapter (manager(), received.callbacks());

    manager().setDirty (true);
    manager().setDirty (false);
    manager().setDirty (true);
    adapter.deliverPending();
    adapter.deliverPending(); // nothing new

    EXPECT_EQ (received.dirtyValues, std::vector<bool>{ true });
}

TEST_F (AsyncPresetsListenerTest, LoadArrivesAfterItsDirtyChangeWithTheLoadedFile)
{
    const auto file = writeText (manager().getUserFolder().getChildFile ("Loud.mvpreset"),
                                 presetText ({ { OrynParamIDs::feedback, "12" } }));
    AsyncPresetsListener adapter (manager(), received.callbacks());

    // Marked dirty, then loaded: the load leaves the flag clean, so delivery reports false first
    // and then the file.
    manager().markDirty();
    manager().loadPreset (file);
    // Neither markDirty nor loadPreset calls anything directly; everything waits for
    // deliverPending.
    EXPECT_EQ (received.calls.load(), 0);

    adapter.deliverPending();
    EXPECT_EQ (received.order, (std::vector<std::string>{ "dirty", "loaded" }));
    EXPECT_EQ (received.dirtyValues, std::vector<bool>{ false });
    EXPECT_EQ (received.loadedFiles, std::vector<juce::File>{ file });
}

TEST_F (AsyncPresetsListenerTest, DestroyedWhileTheAudioThreadKeepsChangingTheFlag)
{
    std::atomic<bool> running{ true };
    std::atomic<long> changes{ 0 };

    // Automation toggling the flag as fast as it can; every change notifies.
    std::thread audio ([&]
                       {
                           while (running.load())
                           {
                               manager().setDirty ((changes.fetch_add (1) & 1) == 0);
                           } });

    // Waits until the other thread has made at least one change, so the rounds overlap its
    // toggling.
    while (changes.load() == 0)
        std::this_thread::yield();

    constexpr int rounds = 200;
    int deliveredRounds = 0;

    for (int i = 0; i < rounds; ++i)
    {
        // Every 20th round (0, 20, ... 180) waits for a delivery; since the flag keeps changing, a
        // fresh adapter always has something pending.
        auto adapter = std::make_unique<AsyncPresetsListener> (manager(), received.callbacks());
        if (i % 20 == 0)
        {
            const auto before = received.calls.load();
            ASSERT_TRUE (pumpMessagesUntil ([&]
                                            { return received.calls.load() > before; },
                                            deliveryTimeoutMs));
            ++deliveredRounds;
        }
        // Destroyed while its timer messages may still be queued.
        adapter.reset();
    }

    running.store (false);
    audio.join();

    // Timer messages of destroyed adapters may still be queued: they must come to nothing.
    const auto afterLast = received.calls.load();
    // Pumps three poll intervals so any queued timer messages of destroyed adapters are
    // dispatched; the call count must not grow.
    pumpMessagesFor (3 * AsyncPresetsListener::pollIntervalMs);

    EXPECT_EQ (received.calls.load(), afterLast);
    EXPECT_EQ (received.offMessageThread.load(), 0);
    // 200 rounds with a wait every 20th give 10 waited rounds.
    EXPECT_EQ (deliveredRounds, rounds / 20);
}
} // namespace
