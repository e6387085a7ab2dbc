/*
 * A background thread plays the host: about every 2 ms it writes random values to every parameter
 * while the message loop runs. Afterwards the panel must catch up with the last values written.
 * displayFollows compares each slider and toggle with its parameter. It also checks the state that
 * depends on sync and freeze: which pre-delay fader is visible, and whether feedback is enabled.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
// Block rate of a host at 48 kHz with 128-sample blocks, about 2.7 ms; a little faster here.
constexpr int blockPeriodMs = 2;
// How long the message loop runs while the host thread writes.
constexpr int automationRunMs = 400;

// True only when the whole panel shows the parameters' current values.
bool displayFollows (OrynAudioProcessor& processor, MainComponent& panel)
{
    auto& state = processor.getParameterState();

    for (const auto* id : OrynParamIDs::all)
    {
        auto* parameter = state.getParameter (id);
        // Sliders hold plain values, so the normalised value is converted first.
        const auto plain = parameter->convertFrom0to1 (parameter->getValue());

        if (auto* control = panel.getSliderControl (id))
        {
            // Allows a thousandth of the parameter's range; a range of 0 to 1000 tolerates 1.0.
            if (std::abs (control->getSlider().getValue() - (double) plain) > 1.0e-3 * (double) parameter->getNormalisableRange().getRange().getLength())
                return false;
        }
        else if (auto* toggle = panel.getToggleControl (id))
        {
            // A toggle counts as on from a normalised 0.5 upward.
            if (toggle->getButton().getToggleState() != (parameter->getValue() >= 0.5f))
                return false;
        }
    }

    // With sync on only the note-time fader shows, and while frozen feedback is disabled.
    const auto synced = state.getParameter (ids::predelaySyncOption)->getValue() > 0.5f;
    const auto frozen = state.getParameter (ids::freeze)->getValue() > 0.5f;
    return panel.getSliderControl (ids::predelayNoteTime)->isVisible() == synced
           && panel.getSliderControl (ids::predelayFreeTime)->isVisible() != synced
           && panel.getSliderControl (ids::feedback)->isEnabled() != frozen;
}

TEST (PanelAutomation, AllParametersFromAHostThreadWhileThePanelRuns)
{
    PanelFixture f;
    std::atomic<bool> running{ true };
    std::atomic<int> blocks{ 0 };

    std::thread host ([&]
                      {
                          // A fixed seed repeats the same values on every run.
                          juce::Random random (1234);
                          auto& state = f.processor.getParameterState();
                          while (running.load())
                          {
                              for (const auto* id : OrynParamIDs::all)
                                  state.getParameter (id)->setValueNotifyingHost (random.nextFloat());
                              ++blocks;
                              std::this_thread::sleep_for (std::chrono::milliseconds (blockPeriodMs));
                          } });

    pumpFor (automationRunMs);
    running = false;
    // Joined before any check, so no write lands after the panel is compared.
    host.join();
    // At least eleven writing rounds, so the panel really raced the thread.
    ASSERT_GT (blocks.load(), 10);

    // Everything the host left behind shows after the pending updates and one refresh tick.
    EXPECT_TRUE (pumpUntil ([&]
                            { return displayFollows (f.processor, *f.panel); },
                            1000));
}
} // namespace
