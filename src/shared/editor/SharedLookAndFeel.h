#pragma once

#include "CountedSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mv::pluginCore
{
/** A counted reference to the one look and feel of type T in the process. The first holder
    builds it and makes it the framework's default look and feel; the last one resets the
    default to none and destroys it. */
template <typename T>
class SharedLookAndFeel
{
public:
    template <typename... Args>
    explicit SharedLookAndFeel (const Args&... argsForFirstInstance)
        : object (Singleton::acquire ([&]
                                      { return std::make_unique<T> (argsForFirstInstance...); },
                                      [] (T& created)
                                      { makeDefault (&created); }))
    {
    }

    ~SharedLookAndFeel()
    {
        Singleton::release ([] (T&)
                            { makeDefault (nullptr); });
    }

    T& get() const noexcept { return object; }
    T* operator->() const noexcept { return &object; }

    static int getUseCount() noexcept { return Singleton::getUseCount(); }
    static T* getInstance() noexcept { return Singleton::getInstance(); }

private:
    using Singleton = CountedSingleton<T>;

    static void makeDefault (juce::LookAndFeel* lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);
        // Cached faces were chosen by the previous default look and feel.
        juce::Typeface::clearTypefaceCache();
    }

    T& object;

    JUCE_DECLARE_NON_COPYABLE (SharedLookAndFeel)
};
} // namespace mv::pluginCore
