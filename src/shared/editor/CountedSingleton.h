#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace mv::pluginCore
{
/** One object of type T per process, shared by every holder and counted: the first acquire
    builds it, the last release destroys it. Editors of several plug-in instances come and go
    in any order, so the count is changed under a spin lock (a few immediate tries, then
    yielding the thread between tries). */
template <typename T>
class CountedSingleton
{
public:
    /** Takes a reference. When there was none, create() (returning std::unique_ptr<T>) builds
        the object and onCreated (T&) runs, both under the lock. */
    template <typename Create, typename OnCreated>
    static T& acquire (Create&& create, OnCreated&& onCreated)
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        if (useCount++ == 0)
        {
            instance = create().release();
            onCreated (*instance);
        }
        return *instance;
    }

    template <typename Create>
    static T& acquire (Create&& create)
    {
        return acquire (std::forward<Create> (create), [] (T&) {});
    }

    /** Gives a reference back; the last one runs beforeDestroy (T&) and destroys the object. */
    template <typename BeforeDestroy>
    static void release (BeforeDestroy&& beforeDestroy)
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        jassert (useCount > 0);
        if (useCount > 0 && --useCount == 0)
        {
            std::unique_ptr<T> doomed (instance);
            instance = nullptr;
            beforeDestroy (*doomed);
        }
    }

    static void release()
    {
        release ([] (T&) {});
    }

    static int getUseCount() noexcept
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return useCount;
    }

    static T* getInstance() noexcept
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return instance;
    }

private:
    // A plain pointer, not a smart one: nothing of T may outlive the framework's shutdown.
    inline static T* instance = nullptr;
    inline static int useCount = 0;
    inline static juce::SpinLock lock;
};
} // namespace mv::pluginCore
