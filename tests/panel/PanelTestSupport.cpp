/*
 * Lets panel tests act as a user and a host without a window. Presses are built as synthetic
 * events and handed straight to a component's mouse handlers. Parameters are written and read in
 * their normalised range. HostGestureRecorder listens to one parameter and counts what a host
 * would hear. PanelFixture builds a processor and its panel and settles them with one tick.
 */
#include "PanelTestSupport.h"

#include "MessagePump.h"

#include "editor/OrynLookAndFeel.h"

namespace oryn::test
{
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return pumpMessagesUntil (condition, timeoutMs);
}

void pumpFor (int durationMs)
{
    pumpMessagesFor (durationMs);
}

// The target is both the event and the original component. The mouse-down point is always the
// centre, whatever position is given, and the event time equals the press time.
juce::MouseEvent mouseEvent (juce::Component& component,
                             juce::Point<float> position,
                             juce::ModifierKeys mods,
                             int numberOfClicks,
                             bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             component.getLocalBounds().getCentre().toFloat(),
                             now,
                             numberOfClicks,
                             wasDragged);
}

void click (juce::Component& component, juce::ModifierKeys mods, float dragY)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    // A press needs a button, so left is added when none is given. A right-button case therefore
    // stays right only.
    const auto buttonMods = mods.isAnyMouseButtonDown() ? mods : mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    component.mouseDown (mouseEvent (component, centre, buttonMods));

    if (! juce::approximatelyEqual (dragY, 0.0f))
    {
        // The drag goes in four equal steps. A dragY of -60 gives points 15, 30, 45 and 60 px
        // above the centre.
        constexpr int steps = 4;
        for (int i = 1; i <= steps; ++i)
            component.mouseDrag (mouseEvent (component, centre.translated (0.0f, dragY * (float) i / (float) steps), buttonMods, 1, true));
    }

    // The release keeps the keyboard modifiers and carries the press's button flags. It reports a
    // drag whenever dragY is not zero.
    component.mouseUp (mouseEvent (component, centre.translated (0.0f, dragY), mods.withoutMouseButtons().withFlags (buttonMods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers), 1, dragY != 0.0f));
}

void setNormalised (OrynAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getParameterState().getParameter (id);
    parameter->setValueNotifyingHost (value);
}

float normalised (OrynAudioProcessor& processor, const juce::String& id)
{
    return processor.getParameterState().getParameter (id)->getValue();
}

HostGestureRecorder::HostGestureRecorder (juce::AudioProcessorParameter& p) : parameter (p)
{
    parameter.addListener (this);
}

HostGestureRecorder::~HostGestureRecorder()
{
    parameter.removeListener (this);
}

void HostGestureRecorder::parameterValueChanged (int, float)
{
    ++changes;
    // Latches: once a change arrives with no gesture open, the flag stays true.
    changeOutsideGesture = changeOutsideGesture || depth == 0;
}

void HostGestureRecorder::parameterGestureChanged (int, bool starting)
{
    if (starting)
    {
        ++begins;
        // Depth counts the gestures currently open. A maxDepth above 1 means a gesture began
        // inside another.
        maxDepth = juce::jmax (maxDepth, ++depth);
    }
    else
    {
        ++ends;
        --depth;
    }
}

PanelOnEditorLook::PanelOnEditorLook() : look (std::make_unique<OrynLookAndFeel>())
{
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
}

PanelOnEditorLook::~PanelOnEditorLook()
{
    // Runs before the member unique_ptr deletes the look, so the default is cleared first.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

PanelFixture::PanelFixture (int width, int height)
    : panel (std::make_unique<MainComponent> (processor))
{
    panel->setSize (width, height);
    // The first tick applies the initial refresh, so each test starts from a settled panel.
    tick();
}
} // namespace oryn::test
