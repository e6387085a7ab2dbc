/*
 * Tests the hover fade of the AnimatedComponent mouse animator on a slider, driving it by hand
 * instead of through a message loop. AnimatedSlider builds mouse events aimed at the slider and
 * passes them straight to the animator's handlers. It then calls timerCallback a set number of
 * times and records the hover level after each call. The expected sequences pin the step size, how
 * enter and exit fades chain, and when the timer stops.
 */
#include "editor/AnimatedComponent.h"

#include <gtest/gtest.h>

using mv::pluginCore::AnimatedComponent;
using mv::pluginCore::ComponentMouseAnimator;

namespace
{
// At this duration the tests expect the hover level to move by 0.25 per tick, so a full fade takes
// four ticks.
constexpr int fadeMs = 160;

/** A slider with its animator set up as the main panel does, driven by hand. */
struct AnimatedSlider
{
    AnimatedSlider()
    {
        // Set before any event, since every expected level sequence below depends on it.
        slider.animator.setFadeDurations (fadeMs);
        slider.setSize (60, 60);
    }

    juce::MouseEvent event()
    {
        const auto now = juce::Time::getCurrentTime();
        // The event is at the origin with all pressure and orientation values zero, and the slider
        // is both the event and the originating component; the same current time is used for the
        // event and the mouse-down, with a click count of 1.
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, {}, now, 1, false };
    }

    void enter() { slider.animator.mouseEnter (event()); }
    void exit() { slider.animator.mouseExit (event()); }
    void down() { slider.animator.mouseDown (event()); }
    void up() { slider.animator.mouseUp (event()); }

    /** Runs the timer callback n times, recording the hover level after each tick. */
    std::vector<float> ticks (int n)
    {
        std::vector<float> levels;
        for (int i = 0; i < n; ++i)
        {
            // Calling the callback directly makes each tick one fixed step, independent of
            // wall-clock time.
            slider.animator.timerCallback();
            levels.push_back (slider.animator.getHoverLevel());
        }
        return levels;
    }

    bool timerRunning() const { return slider.animator.isTimerRunning(); }

    AnimatedComponent<juce::Slider> slider;
};

using Levels = std::vector<float>;

TEST (HoverAnimation, NothingAnimatesBeforeTheFirstEvent)
{
    AnimatedSlider s;
    EXPECT_FLOAT_EQ (s.slider.animator.getHoverLevel(), 0.0f);
    EXPECT_FALSE (s.timerRunning());
    EXPECT_EQ (s.slider.animator.getTarget(), &s.slider);
}

TEST (HoverAnimation, EnteringFadesInOverFourTicksThenStops)
{
    AnimatedSlider s;
    s.enter();
    EXPECT_TRUE (s.timerRunning());
    EXPECT_FLOAT_EQ (s.slider.animator.getHoverLevel(), 0.0f);
    // Entering only starts the timer, so the level stays at 0 until the first tick; after the
    // fourth tick the state is idle and the timer has stopped.
    EXPECT_EQ (s.ticks (4), (Levels{ 0.25f, 0.5f, 0.75f, 1.0f }));
    EXPECT_FALSE (s.timerRunning());
    EXPECT_EQ (s.slider.animator.getState(), ComponentMouseAnimator::idle);
    EXPECT_FLOAT_EQ (s.slider.animator.getHoverLevel(), 1.0f);
}

TEST (HoverAnimation, LeavingAfterAFullFadeFadesOut)
{
    AnimatedSlider s;
    s.enter();
    s.ticks (4);
    s.exit();
    EXPECT_TRUE (s.timerRunning());
    EXPECT_EQ (s.ticks (4), (Levels{ 0.75f, 0.5f, 0.25f, 0.0f }));
    EXPECT_FALSE (s.timerRunning());
}

TEST (HoverAnimation, LeavingEarlyShortensTheFadeOut)
{
    AnimatedSlider s;
    s.enter();
    // The exit arrives at 0.5, halfway through the fade-in.
    EXPECT_EQ (s.ticks (2), (Levels{ 0.25f, 0.5f }));
    s.exit();
    // The enter fade runs to its end first, then the rest of the exit fade.
    EXPECT_EQ (s.ticks (4), (Levels{ 0.75f, 0.5f, 0.25f, 0.0f }));
    EXPECT_FALSE (s.timerRunning());
}

TEST (HoverAnimation, EnteringTwiceDoesNotRestartTheFade)
{
    AnimatedSlider s;
    s.enter();
    s.ticks (2);
    s.enter();
    // The second enter leaves the running fade alone, so it goes on from 0.5 instead of starting
    // again at 0.25.
    EXPECT_EQ (s.ticks (2), (Levels{ 0.75f, 1.0f }));
}

TEST (HoverAnimation, DisabledSliderStaysAtZero)
{
    AnimatedSlider s;
    s.slider.setEnabled (false);
    s.enter();
    EXPECT_EQ (s.ticks (4), (Levels{ 0.0f, 0.0f, 0.0f, 0.0f }));

    // A disabled parent counts too.
    AnimatedSlider t;
    juce::Component parent;
    parent.addAndMakeVisible (t.slider);
    t.enter();
    t.ticks (4);
    // Disabling the parent after a full fade-in must drop the level at once, with no further
    // ticks.
    parent.setEnabled (false);
    EXPECT_FLOAT_EQ (t.slider.animator.getHoverLevel(), 0.0f);
}

TEST (HoverAnimation, PressAndReleaseRepaintWithoutChangingTheLevel)
{
    AnimatedSlider s;
    s.enter();
    s.ticks (4);
    s.down();
    EXPECT_TRUE (s.timerRunning());
    // While pressed the timer keeps running at the full level; after release four ticks still read
    // 1.0 and the timer then stops.
    EXPECT_EQ (s.ticks (2), (Levels{ 1.0f, 1.0f }));
    s.up();
    EXPECT_EQ (s.ticks (4), (Levels{ 1.0f, 1.0f, 1.0f, 1.0f }));
    EXPECT_FALSE (s.timerRunning());
}

TEST (HoverAnimation, BecomingVisibleStartsTheTimerOnlyWhenShown)
{
    AnimatedSlider s;
    s.slider.setVisible (false);
    EXPECT_FALSE (s.timerRunning());
    s.slider.setVisible (true);
    EXPECT_TRUE (s.timerRunning());
    // Only the hide-then-show sequence starts the timer, and it puts the animator in the
    // becameVisible state.
    EXPECT_EQ (s.slider.animator.getState(), ComponentMouseAnimator::becameVisible);
    s.ticks (4);
    EXPECT_FALSE (s.timerRunning());
}

TEST (HoverAnimation, AttachingElsewhereStopsListeningToTheOldTarget)
{
    AnimatedSlider s;
    juce::Component other;
    s.slider.animator.attachToComponent (&other);
    EXPECT_EQ (s.slider.animator.getTarget(), &other);
    s.slider.setVisible (false);
    s.slider.setVisible (true);
    // After reattaching to other, visibility changes on the slider no longer start the timer.
    EXPECT_FALSE (s.timerRunning());
    // Detaches before other goes out of scope; other is declared after s and is destroyed first,
    // while the animator still points at it.
    s.slider.animator.attachToComponent (nullptr);
}
} // namespace
