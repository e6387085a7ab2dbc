/*
 * Opens the full editor on a single 3840 by 2160 display and checks the main panel inside it. It
 * checks which parameter the host finds under each control, the colours the product look gives the
 * thumbs and background, and the lock state a newly opened editor shows.
 */
#include "../editor/EditorTestSupport.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
// Members are built in order, so the scoped display exists before the constructor body opens the
// editor. The remembered size is forgotten before opening, and again in the destructor while the
// editor is still open.
struct EditorFixture
{
    EditorFixture()
    {
        forgetRememberedSize (processor);
        editor = openEditor (processor);
        // A 1050 by 457 editor puts the panel at y 68 with height 353, ending at 421, which leaves
        // 36 px below it.
        editor->setSize (1050, 457);
    }

    ~EditorFixture() { forgetRememberedSize (processor); }

    int indexOf (const char* id) { return processor.getParameterState().getParameter (id)->getParameterIndex(); }

    const ScopedDisplays displays{ { displayWithUserArea (3840, 2160) } };
    OrynAudioProcessor processor;
    EditorPtr editor;
};

TEST (PanelInEditor, TheHostFindsTheParameterUnderTheMouse)
{
    EditorFixture f;
    auto& panel = f.editor->getMainPanel();
    ASSERT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 68, 1050, 353));

    for (const auto* id : { ids::feedback, ids::pitchNote1, ids::dry, ids::size })
    {
        auto& control = *panel.getSliderControl (id);
        EXPECT_EQ (f.editor->getControlParameterIndex (control.getSlider()), f.indexOf (id)) << id << " knob";
        EXPECT_EQ (f.editor->getControlParameterIndex (control.getNameLabel()), f.indexOf (id)) << id << " caption";
    }

    // What the mouse really hits over a knob: the component at that point of the window.
    f.editor->setVisible (true);
    auto& modSlider = panel.getSliderControl (ids::mod)->getSlider();
    const auto knobCentre = f.editor->getLocalPoint (&modSlider, modSlider.getLocalBounds().getCentre());
    // Needs the editor visible, as set above. Whatever child of the knob is hit must still map to
    // mod.
    auto* hit = f.editor->getComponentAt (knobCentre);
    ASSERT_NE (hit, nullptr);
    EXPECT_EQ (f.editor->getControlParameterIndex (*hit), f.indexOf (ids::mod));

    auto& freezeButton = panel.getToggleControl (ids::freeze)->getButton();
    EXPECT_EQ (f.editor->getControlParameterIndex (freezeButton), f.indexOf (ids::freeze));

    EXPECT_EQ (f.editor->getControlParameterIndex (panel), -1) << "the empty background";
    EXPECT_EQ (f.editor->getControlParameterIndex (panel.getLockButton()), -1) << "the lock is no parameter";
}

TEST (PanelInEditor, ProductColoursReachThePanel)
{
    EditorFixture f;
    auto& panel = f.editor->getMainPanel();
    // The first tick applies the initial refresh before the level and lock changes.
    f.editor->getMainPanel().timerCallback();

    setNormalised (f.processor, ids::pitchShift1Gain, 0.5f);
    click (panel.getLockButton(), {});
    panel.timerCallback();

    const auto thumbOf = [&panel] (const char* id)
    { return panel.getSliderControl (id)->getSlider().findColour (juce::Slider::thumbColourId); };
    EXPECT_EQ (thumbOf (ids::dry).getARGB(), 0xff7a8d94u);
    EXPECT_EQ (thumbOf (ids::wet).getARGB(), 0xff7a8d94u);
    // Alpha 0xc6 is 198, the value a branch level of 0.5 gives in the refresh tests. It sits over
    // the undarkened thumb colour.
    EXPECT_EQ (thumbOf (ids::pitchNote1).getARGB(), 0xc6c4e3edu);

    // The panel's own fill is the product's surface grey.
    const auto image = panel.createComponentSnapshot ({ 150, 0, 30, 20 }, false);
    EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), 0xff3a3a3au);
}

TEST (PanelInEditor, AnEditorOpenedWhileWetIsLockedShowsTheLockOn)
{
    OrynAudioProcessor processor;
    processor.getLockedParams().add (ids::wet);
    const ScopedDisplays displays{ { displayWithUserArea (3840, 2160) } };
    auto editor = openEditor (processor);
    EXPECT_TRUE (editor->getMainPanel().getLockButton().getToggleState());
    // Still runs after a failed expectation, because EXPECT does not stop the test.
    forgetRememberedSize (processor);
}
} // namespace
