#pragma once

#include <juce_core/juce_core.h>

namespace mv::pluginCore
{
/** Whatever owns the state that presets capture: writes it as XML and applies XML to it. */
class StateXmlSource
{
public:
    virtual ~StateXmlSource() = default;

    /** The current state; includeEditorState adds what only a host's state keeps. */
    virtual std::unique_ptr<juce::XmlElement> createStateXml (bool includeEditorState) = 0;

    /** Applies a state; a document with a foreign root applies nothing. */
    virtual void setStateFromXml (const juce::XmlElement& element, bool includeEditorState) = 0;
};
} // namespace mv::pluginCore
