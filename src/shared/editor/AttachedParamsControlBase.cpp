/*
 * Gathers parameter changes from any thread into a locked map that keeps the latest value of each,
 * and hands them to setValue on the message thread. This happens either directly or through one
 * asynchronous update.
 */
#include "AttachedParamsControlBase.h"

namespace mv::pluginCore
{
AttachedParamsControlBase::AttachedParamsControlBase (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids)
    : valueTreeState (state),
      parameterIDs (ids)
{
}

AttachedParamsControlBase::~AttachedParamsControlBase()
{
    // Drops any update still queued for this object.
    cancelPendingUpdate();
}

void AttachedParamsControlBase::parameterChanged (const juce::String& parameterID, float newValue)
{
    {
        const juce::ScopedLock lock (pendingLock);
        // A later change to the same parameter overwrites the earlier one, so only the latest
        // value is applied.
        pendingValues.set (parameterID, newValue);
    }

    // The instance is checked first so that asking about the thread never creates a
    // MessageManager.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // On the message thread the map is drained now, and any queued update is cancelled because
        // this call already covers it.
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void AttachedParamsControlBase::handleAsyncUpdate()
{
    juce::HashMap<juce::String, float> values;
    {
        const juce::ScopedLock lock (pendingLock);
        // The swap takes every pending value and leaves pendingValues empty, all within the lock.
        values.swapWith (pendingValues);
    }

    // Applied outside the lock: setValue may notify listeners that change parameters again.
    for (juce::HashMap<juce::String, float>::Iterator it (values); it.next();)
        setValue (it.getKey(), it.getValue());
}
} // namespace mv::pluginCore
