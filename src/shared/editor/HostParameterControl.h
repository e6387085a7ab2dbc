#pragma once

#include <juce_core/juce_core.h>

namespace mv::pluginCore
{
/** Implemented by the controls that stand for host parameters, so that the editor can tell
    a host which parameter lies under the mouse. */
class HostParameterControl
{
public:
    enum class Kind
    {
        slider,
        toggle
    };

    virtual ~HostParameterControl() = default;

    virtual Kind getHostParameterControlKind() const = 0;

    /** The parameter the control stands for (a slider: its first one); empty for none. */
    virtual juce::String getHostParameterID() const = 0;
};
} // namespace mv::pluginCore
