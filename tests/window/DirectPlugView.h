#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <memory>

namespace oryn::test
{
/** The bundle's own IPlugView, reached the way a host reaches it: a second edit controller
    from the module's factory, connected to the hosted instance's component, asked for its
    "editor" view. JUCE's hosting keeps its view private and only talks to it through a real
    window; this lets a test call getSize, checkSizeConstraint and onSize without a display.

    Open it while the hosted instance has no editor of its own (the plug-in makes only one). */
class DirectPlugView
{
public:
    /** nullptr with an error text when any step fails. */
    static std::unique_ptr<DirectPlugView> open (juce::AudioPluginInstance& instance,
                                                 const juce::File& bundle,
                                                 juce::String& error);
    ~DirectPlugView();

    Steinberg::IPlugView& view() const noexcept { return *plugView; }

    /** The view's size as it reports it; (-1, -1) when it refuses. */
    juce::Point<int> getSize() const;

    /** The size the view turns a host's request into. */
    juce::Point<int> checkSizeConstraint (int width, int height) const;

    /** Tells the view the host gave it this size; false when it refuses. */
    bool onSize (int width, int height) const;

    bool canResize() const;

    DirectPlugView (const DirectPlugView&) = delete;
    DirectPlugView& operator= (const DirectPlugView&) = delete;

private:
    DirectPlugView() = default;

    void* moduleHandle = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::IPlugView* plugView = nullptr;
};
} // namespace oryn::test
