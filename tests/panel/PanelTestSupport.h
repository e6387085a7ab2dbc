#pragma once

#include "OrynAudioProcessor.h"
#include "editor/MainComponent.h"

#include <functional>

namespace oryn::test
{
/** Runs the message loop of the test's thread until the condition holds or the time is up. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs);
void pumpFor (int durationMs);

/** A synthetic mouse event on a component at a local position. */
juce::MouseEvent mouseEvent (juce::Component& component,
                             juce::Point<float> position,
                             juce::ModifierKeys mods,
                             int numberOfClicks = 1,
                             bool wasDragged = false);

/** Press and release at the component's centre, with a drag of dragY pixels in between. */
void click (juce::Component& component, juce::ModifierKeys mods, float dragY = 0.0f);

/** Sets a parameter in its normalised range, notifying the host, as automation does. */
void setNormalised (OrynAudioProcessor& processor, const juce::String& id, float value);
float normalised (OrynAudioProcessor& processor, const juce::String& id);

/** Counts what a host hears of one parameter: value changes, and gesture begins and ends,
    and whether every change arrived inside a gesture. */
struct HostGestureRecorder : juce::AudioProcessorParameter::Listener
{
    explicit HostGestureRecorder (juce::AudioProcessorParameter& p);
    ~HostGestureRecorder() override;

    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool starting) override;

    juce::AudioProcessorParameter& parameter;
    int changes = 0, begins = 0, ends = 0, depth = 0, maxDepth = 0;
    bool changeOutsideGesture = false;
};

/** Installs the product look and feel as the default one for a test, as an open editor
    does; the panels built meanwhile get its text boxes and colours. */
struct PanelOnEditorLook
{
    PanelOnEditorLook();
    ~PanelOnEditorLook();

    std::unique_ptr<juce::LookAndFeel> look;
};

/** A processor with its main panel at a given size. */
struct PanelFixture
{
    explicit PanelFixture (int width = 1050, int height = 353);

    /** One refresh tick, as the panel's timer would run it. */
    void tick() { panel->timerCallback(); }

    OrynAudioProcessor processor;
    std::unique_ptr<MainComponent> panel;
};
} // namespace oryn::test
