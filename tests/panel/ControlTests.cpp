#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
struct ControlLayoutCase
{
    const char* id;
    juce::Rectangle<int> slider, caption;
};

std::ostream& operator<< (std::ostream& os, const ControlLayoutCase& c) { return os << c.id; }

class ControlLayout : public testing::TestWithParam<ControlLayoutCase>
{
};

// Inside the controls of the 1050 x 353 panel. Knob 100 x 157: caption 31 high, half a
// caption above the bottom (157 - 15 - 31 = 111); the knob the largest square in 98 x 124,
// centred with a one-pixel margin (a 157 wide one gets 124, from x 16; the 88 x 135 one a
// 27 high caption at 95 and an 86 square from y 11). Faders: a tenth of the height for the caption, above
// or below. An empty caption leaves the whole control to the slider.
TEST_P (ControlLayout, SliderAndCaptionShareTheControl)
{
    PanelFixture f;
    auto& control = *f.panel->getSliderControl (GetParam().id);
    EXPECT_EQ (control.getSlider().getBounds(), GetParam().slider);
    if (! GetParam().caption.isEmpty())
    {
        EXPECT_EQ (control.getNameLabel().getBounds(), GetParam().caption);
    }
}

INSTANTIATE_TEST_SUITE_P (Controls,
                          ControlLayout,
                          testing::Values (ControlLayoutCase{ ids::feedback, { 1, 14, 98, 98 }, { 0, 111, 100, 31 } },
                                           ControlLayoutCase{ ids::pitchNote1, { 16, 1, 124, 124 }, { 0, 111, 157, 31 } },
                                           ControlLayoutCase{ ids::mod, { 1, 11, 86, 86 }, { 0, 95, 88, 27 } },
                                           ControlLayoutCase{ ids::dry, { 0, 31, 105, 288 }, { 0, 0, 105, 31 } },
                                           ControlLayoutCase{ ids::pitchShift1Gain, { 0, 0, 26, 134 }, { 0, 134, 26, 14 } },
                                           ControlLayoutCase{ ids::size, { 0, 0, 189, 40 }, {} }),
                          [] (const testing::TestParamInfo<ControlLayoutCase>& paramInfo)
                          { return std::string (paramInfo.param.id); });

TEST (ToggleControl, AnUnknownParameterStillTogglesButDrivesNothing)
{
    OrynAudioProcessor processor;
    const auto before = normalised (processor, ids::freeze);
    mv::pluginCore::PluginToggleControl toggle (processor.getParameterState(), "noSuchParameter", std::make_unique<juce::ToggleButton> ("x"), "off", "on");
    EXPECT_EQ (toggle.getParameter(), nullptr);
    EXPECT_EQ (toggle.getButton().getTooltip(), "off");

    toggle.getButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (toggle.getButton().getTooltip(), "on");
    EXPECT_FLOAT_EQ (normalised (processor, ids::freeze), before);
}

TEST (ToggleControl, TheTooltipFollowsTheParameterFromTheHost)
{
    PanelFixture f;
    auto& sync = f.panel->getToggleControl (ids::predelaySyncOption)->getButton();
    EXPECT_EQ (sync.getTooltip(), "Synced Time");

    std::thread host ([&f]
                      { setNormalised (f.processor, ids::predelaySyncOption, 1.0f); });
    host.join();
    EXPECT_TRUE (pumpUntil ([&]
                            { return sync.getToggleState(); },
                            2000));
    EXPECT_EQ (sync.getTooltip(), "Free Time");
}

TEST (TwoValueSlider, ThumbsFollowTheirParametersFromAnyThreadAndDriveThem)
{
    OrynAudioProcessor processor;
    auto& state = processor.getParameterState();
    mv::pluginCore::PluginSliderControl control (state, { ids::lowCut, ids::hiCut }, juce::Slider::TwoValueHorizontal, "Band");
    control.setSize (200, 60);
    auto& slider = control.getSlider();
    auto& low = *state.getParameter (ids::lowCut);
    auto& high = *state.getParameter (ids::hiCut);

    // The range of the first parameter serves both thumbs; values inside both ranges.
    slider.setRange (10.0, 20000.0);
    low.setValueNotifyingHost (low.convertTo0to1 (200.0f));
    EXPECT_NEAR (slider.getMinValue(), 200.0, 0.5) << "on the message thread at once";

    std::thread host ([&high]
                      { high.setValueNotifyingHost (high.convertTo0to1 (3000.0f)); });
    host.join();
    EXPECT_TRUE (pumpUntil ([&]
                            { return std::abs (slider.getMaxValue() - 3000.0) < 0.5; },
                            2000));

    HostGestureRecorder lowHost (low);
    slider.setMinValue (500.0, juce::sendNotificationSync);
    EXPECT_NEAR (low.convertFrom0to1 (low.getValue()), 500.0f, 0.5f);
    EXPECT_EQ (lowHost.changes, 1);
    EXPECT_NEAR (high.convertFrom0to1 (high.getValue()), 3000.0f, 0.5f) << "the other thumb's parameter is untouched";
}
} // namespace
