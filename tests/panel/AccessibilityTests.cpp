/*
 * Checks, without a window, what a screen reader learns from the panel. It covers the title and
 * description of each slider, and toggle handlers built directly as
 * ParameterButtonAccessibilityHandler. It also checks the order keyboard focus visits the controls
 * and the English text for a misspelled translation key.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
// What a screen reader calls each slider: its caption, or a spoken name for blank ones.
const std::pair<const char*, const char*> sliderTitles[] = {
    { ids::predelayFreeTime, "Pre-Delay" },
    { ids::predelayNoteTime, "Pre-Delay" },
    { ids::feedback, "Feedback" },
    { ids::pitchNote1, "Shift I" },
    { ids::pitchNote2, "Shift II" },
    { ids::freqShiftFreq, "Shift III" },
    { ids::pitchShift1Gain, "Shift I level" },
    { ids::pitchShift2Gain, "Shift II level" },
    { ids::freqShiftGain, "Shift III level" },
    { ids::size, "Size" },
    { ids::diffusion, "Diffusion" },
    { ids::width, "Width" },
    { ids::mod, "Mod" },
    { ids::lowCut, "Low Cut" },
    { ids::hiCut, "High Cut" },
    { ids::dry, "Dry level" },
    { ids::wet, "Wet level" },
};

// Every slider in sliderTitles must be accessible, carry the listed title and describe itself with
// its tooltip.
TEST (PanelAccessibility, EverySliderHasATitleADescriptionAndItsParametersText)
{
    PanelFixture f;

    for (const auto& [id, title] : sliderTitles)
    {
        SCOPED_TRACE (id);
        auto& control = *f.panel->getSliderControl (id);
        auto& slider = control.getSlider();
        const auto& parameter = *control.getParameter();

        EXPECT_TRUE (slider.isAccessible());
        EXPECT_EQ (slider.getTitle(), title);
        EXPECT_FALSE (slider.getDescription().isEmpty());
        // The tooltip's "**" emphasis markers are stripped for speech, and no stray '*' may
        // remain.
        EXPECT_EQ (slider.getDescription(), slider.getTooltip().replace ("**", ""));
        EXPECT_FALSE (slider.getDescription().containsChar ('*'));
        EXPECT_FALSE (control.getNameLabel().isAccessible()) << "the caption is the slider's title already";

        // The framework's slider handler reads its value through the slider's text.
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), parameter.getCurrentValueAsText() + parameter.getLabel());
    }
}

// Toggle handlers are built here by hand, since the framework makes none without a window.
TEST (PanelAccessibility, TogglesAndTheLockAreTogglesWithTheirParametersText)
{
    PanelFixture f;
    const std::pair<const char*, const char*> toggleTitles[] = {
        { ids::dryEnabled, "Dry" },
        { ids::wetEnabled, "Wet" },
        { ids::predelaySyncOption, "Tempo sync" },
        { ids::freeze, "Freeze" },
        { ids::pitchShift1Reverse, "Shift I reverse" },
        { ids::pitchShift2Reverse, "Shift II reverse" },
        { ids::freqShiftReverse, "Shift III reverse" },
    };

    for (const auto& [id, title] : toggleTitles)
    {
        SCOPED_TRACE (id);
        auto& toggle = *f.panel->getToggleControl (id);
        auto& button = toggle.getButton();
        // Built from the button alone; it reads the toggle's role, title, value and state.
        const mv::pluginCore::ParameterButtonAccessibilityHandler handler (button);

        EXPECT_EQ (handler.getRole(), juce::AccessibilityRole::toggleButton);
        EXPECT_EQ (handler.getTitle(), title);
        EXPECT_EQ (button.getDescription(), button.getTooltip().replace ("**", ""));
        ASSERT_NE (handler.getValueInterface(), nullptr);
        EXPECT_EQ (handler.getValueInterface()->getCurrentValueAsString(), toggle.getParameter()->getCurrentValueAsText());
        // The checked state mirrors the button's toggle state.
        EXPECT_EQ (handler.getCurrentState().isChecked(), button.getToggleState());
        EXPECT_TRUE (handler.getActions().contains (juce::AccessibilityActionType::toggle));
    }

    // The parameter's own words, and they follow the state.
    auto& freeze = *f.panel->getToggleControl (ids::freeze);
    const mv::pluginCore::ParameterButtonAccessibilityHandler freezeHandler (freeze.getButton());
    // Clicking the button turns freeze on, and the handler must follow.
    click (freeze.getButton(), {});
    EXPECT_EQ (freezeHandler.getValueInterface()->getCurrentValueAsString(), freeze.getParameter()->getCurrentValueAsText());
    EXPECT_TRUE (freezeHandler.getCurrentState().isChecked());
    // After the click the description is "Unfreeze".
    EXPECT_EQ (freeze.getButton().getDescription(), "Unfreeze");

    auto& lock = f.panel->getLockButton();
    const mv::pluginCore::ParameterButtonAccessibilityHandler lockHandler (lock);
    EXPECT_EQ (lockHandler.getTitle(), "Dry and wet lock");
    EXPECT_EQ (lock.getDescription(), "Click to lock and unlock the dry and wet faders");
    // The lock reads "Off" and then "On" after a click.
    EXPECT_EQ (lockHandler.getValueInterface()->getCurrentValueAsString(), "Off");
    click (lock, {});
    EXPECT_EQ (lockHandler.getValueInterface()->getCurrentValueAsString(), "On");
}

// Focus must reach the listed controls in this order, from the pre-delay fader on the left to the
// wet fader on the right.
TEST (PanelAccessibility, KeyboardFocusVisitsTheControlsLeftToRight)
{
    PanelFixture f;
    auto& panel = *f.panel;
    const auto slider = [&panel] (const char* id) -> juce::Component*
    { return &panel.getSliderControl (id)->getSlider(); };
    const auto button = [&panel] (const char* id) -> juce::Component*
    { return &panel.getToggleControl (id)->getButton(); };

    const std::vector<juce::Component*> expected{
        slider (ids::predelayFreeTime),
        button (ids::predelaySyncOption),
        slider (ids::feedback),
        button (ids::freeze),
        slider (ids::pitchNote1),
        button (ids::pitchShift1Reverse),
        slider (ids::pitchShift1Gain),
        slider (ids::pitchNote2),
        button (ids::pitchShift2Reverse),
        slider (ids::pitchShift2Gain),
        slider (ids::freqShiftFreq),
        button (ids::freqShiftReverse),
        slider (ids::freqShiftGain),
        slider (ids::size),
        slider (ids::diffusion),
        slider (ids::mod),
        slider (ids::width),
        slider (ids::lowCut),
        slider (ids::hiCut),
        button (ids::dryEnabled),
        slider (ids::dry),
        &panel.getLockButton(),
        button (ids::wetEnabled),
        slider (ids::wet)
    };

    juce::KeyboardFocusTraverser traverser;
    // Every component the traverser would visit from the panel, in traversal order.
    const auto all = traverser.getAllComponents (&panel);

    // Keeps only the listed components, so extra focusable parts are ignored, but a missing or
    // reordered control fails the comparison.
    std::vector<juce::Component*> reached;
    for (auto* component : all)
        if (std::find (expected.begin(), expected.end(), component) != expected.end())
            reached.push_back (component);

    EXPECT_EQ (reached, expected);
}

// TRANS maps the misspelled key "verticaly" to the corrected English, and the panel's tooltips
// show the corrected form.
TEST (PanelTexts, EnglishSpellsVerticallyWhileTheKeyStaysAsWritten)
{
    OrynAudioProcessor processor; // sets English
    MainComponent panel (processor);

    EXPECT_EQ (TRANS ("Adjusts the pitch shift amount - **drag** verticaly or **click** for a menu"),
               "Adjusts the pitch shift amount - **drag** vertically or **click** for a menu");
    EXPECT_EQ (panel.getSliderControl (ids::pitchNote1)->getSlider().getTooltip(),
               "Adjusts the pitch shift amount - **drag** vertically or **click** for a menu");
    EXPECT_EQ (panel.getSliderControl (ids::freqShiftFreq)->getSlider().getTooltip(),
               "Adjusts the freq shift amount - **drag** vertically or **click** to edit the value");
}
} // namespace
