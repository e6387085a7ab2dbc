/*
 * Drives the panel's knobs, toggles, lock and interval menu with synthetic mouse events, then
 * checks the parameter values and host gestures that result. Filtered presses (right, ctrl and
 * ctrl-alt-command clicks) must change nothing. Plain clicks flip toggles. Drags and default
 * resets must each reach the host inside exactly one gesture, as counted by HostGestureRecorder.
 * The interval menu is checked for a user choice and for automation from another thread, and both
 * reach it through the message loop. The last tests drag knob text boxes, which exist only under
 * the product look and feel.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
struct ModifierCase
{
    const char* name;
    juce::ModifierKeys mods;
};

std::ostream& operator<< (std::ostream& os, const ModifierCase& c) { return os << c.name; }

class FilteredPresses : public testing::TestWithParam<ModifierCase>
{
};

// Reads every parameter in the order of OrynParamIDs::all, so two snapshots compare position by
// position.
std::vector<float> allValues (OrynAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* id : OrynParamIDs::all)
        values.push_back (normalised (processor, id));
    return values;
}

TEST_P (FilteredPresses, ChangeNoSliderToggleOrTheLock)
{
    using juce::ModifierKeys;
    PanelFixture f;
    auto& panel = *f.panel;

    // Sync on, so that the note fader is the one shown, as a user would meet it.
    setNormalised (f.processor, ids::predelaySyncOption, 1.0f);
    f.tick();

    // A copy of the list. It is later compared as joined text, so a change of order would also
    // fail the test.
    const auto lockedBefore = f.processor.getLockedParams();

    for (const auto* id : OrynParamIDs::all)
    {
        if (auto* control = panel.getSliderControl (id))
        {
            auto& slider = control->getSlider();
            // A plain press first: a later filtered drag must not reuse its drag state.
            slider.mouseDown (mouseEvent (slider, slider.getLocalBounds().getCentre().toFloat(), ModifierKeys (ModifierKeys::leftButtonModifier)));
            slider.mouseUp (mouseEvent (slider, slider.getLocalBounds().getCentre().toFloat(), {}));
        }
    }

    // Taken after the plain presses, so anything they changed is part of the reference. Only the
    // filtered presses are under test.
    const auto reference = allValues (f.processor);

    for (const auto* id : OrynParamIDs::all)
    {
        if (auto* control = panel.getSliderControl (id))
        {
            auto& slider = control->getSlider();
            // Each filtered press drags 60 px up and is followed by a double-click with the same
            // modifiers. This covers drag, click and default reset in one pass.
            click (slider, GetParam().mods, -60.0f);
            slider.mouseDoubleClick (mouseEvent (slider, slider.getLocalBounds().getCentre().toFloat(), GetParam().mods, 2));
        }
        else if (auto* toggle = panel.getToggleControl (id))
        {
            click (toggle->getButton(), GetParam().mods);
        }
    }
    // The lock starts off. The filtered press must neither turn it on nor edit the locked list.
    click (panel.getLockButton(), GetParam().mods);

    EXPECT_EQ (allValues (f.processor), reference);
    EXPECT_EQ (f.processor.getLockedParams().joinIntoString (";"), lockedBefore.joinIntoString (";"));
    EXPECT_FALSE (panel.getLockButton().getToggleState());
}

// The generator turns each case's name into the test suffix, for example
// Presses/FilteredPresses.ChangeNoSliderToggleOrTheLock/CtrlClick.
INSTANTIATE_TEST_SUITE_P (Presses,
                          FilteredPresses,
                          testing::Values (ModifierCase{ "RightClick", juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) },
                                           ModifierCase{ "CtrlClick", juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier) },
                                           ModifierCase{ "CtrlAltCommandClick", juce::ModifierKeys (juce::ModifierKeys::ctrlAltCommandModifiers | juce::ModifierKeys::leftButtonModifier) }),
                          [] (const testing::TestParamInfo<ModifierCase>& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (PanelMouse, APlainClickOnAToggleFlipsItsParameter)
{
    PanelFixture f;
    auto& freeze = f.panel->getToggleControl (ids::freeze)->getButton();
    ASSERT_FLOAT_EQ (normalised (f.processor, ids::freeze), 0.0f);

    click (freeze, {});
    EXPECT_FLOAT_EQ (normalised (f.processor, ids::freeze), 1.0f);
    // The tooltip names what the next click will do, so it reads "Unfreeze" while frozen.
    EXPECT_EQ (freeze.getTooltip(), "Unfreeze");

    // A double-click is its two clicks and nothing more.
    freeze.mouseDoubleClick (mouseEvent (freeze, {}, {}, 2));
    EXPECT_FLOAT_EQ (normalised (f.processor, ids::freeze), 1.0f);

    click (freeze, {});
    EXPECT_FLOAT_EQ (normalised (f.processor, ids::freeze), 0.0f);
    EXPECT_EQ (freeze.getTooltip(), "Freeze !");
}

TEST (PanelMouse, ADragOnAKnobMovesItInsideOneGesture)
{
    PanelFixture f;
    auto& parameter = *f.processor.getParameterState().getParameter (ids::mod);
    HostGestureRecorder host (parameter);
    const auto before = parameter.getValue();

    // A 50 px upward drag in four steps. The host must see one begin, one end and every change
    // between them.
    click (f.panel->getSliderControl (ids::mod)->getSlider(), {}, -50.0f);

    EXPECT_GT (parameter.getValue(), before);
    EXPECT_GT (host.changes, 0);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_FALSE (host.changeOutsideGesture);
}

struct ResetCase
{
    const char* id;
    bool altClick;
};

std::ostream& operator<< (std::ostream& os, const ResetCase& c) { return os << c.id << (c.altClick ? " alt-click" : " double-click"); }

class DefaultReset : public testing::TestWithParam<ResetCase>
{
};

TEST_P (DefaultReset, ReturnsToTheDefaultAsOneHostChangeInOneGesture)
{
    const auto& c = GetParam();
    PanelFixture f;
    auto& parameter = *f.processor.getParameterState().getParameter (c.id);
    // Moves the value to the far side of its default (0.1 when the default is above 0.5, otherwise
    // 0.9), so the reset is a real change. This write happens before the recorder exists, so it is
    // not counted.
    parameter.setValueNotifyingHost (parameter.getDefaultValue() > 0.5f ? 0.1f : 0.9f);
    auto& slider = f.panel->getSliderControl (c.id)->getSlider();
    const auto centre = slider.getLocalBounds().getCentre().toFloat();

    HostGestureRecorder host (parameter);
    // Width is reset by alt-click, while feedback and hiCut are reset by the double-click
    // sequence.
    if (c.altClick)
    {
        click (slider, juce::ModifierKeys (juce::ModifierKeys::altModifier));
    }
    else
    {
        // The order the framework sends a double-click in.
        click (slider, {});
        slider.mouseDown (mouseEvent (slider, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2));
        slider.mouseUp (mouseEvent (slider, centre, {}, 2));
        slider.mouseDoubleClick (mouseEvent (slider, centre, {}, 2));
    }

    EXPECT_FLOAT_EQ (parameter.getValue(), parameter.getDefaultValue());
    // Exactly one change over the whole sequence: the plain click and the two-click press and
    // release must leave the value alone, and only the reset moves it.
    EXPECT_EQ (host.changes, 1);
    EXPECT_FALSE (host.changeOutsideGesture);
    EXPECT_EQ (host.begins, host.ends);
    EXPECT_EQ (host.maxDepth, 1) << "gestures never nest";
}

INSTANTIATE_TEST_SUITE_P (Knobs,
                          DefaultReset,
                          testing::Values (ResetCase{ ids::feedback, false }, ResetCase{ ids::hiCut, false }, ResetCase{ ids::width, true }),
                          [] (const testing::TestParamInfo<ResetCase>& paramInfo)
                          { return std::string (paramInfo.param.id) + (paramInfo.param.altClick ? "AltClick" : "DoubleClick"); });

TEST (PanelMouse, ADoubleClickOnADisabledFaderChangesNothing)
{
    PanelFixture f;
    // Freeze on, applied by the tick, disables the feedback fader before the double-click.
    setNormalised (f.processor, ids::freeze, 1.0f);
    f.tick();
    auto& parameter = *f.processor.getParameterState().getParameter (ids::feedback);
    parameter.setValueNotifyingHost (0.1f);

    auto& slider = f.panel->getSliderControl (ids::feedback)->getSlider();
    slider.mouseDoubleClick (mouseEvent (slider, slider.getLocalBounds().getCentre().toFloat(), {}, 2));
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.1f);
}

// Searches the menu's top-level items for an exact text match. Returns a pointer to that item
// inside the menu, or nullptr when nothing matches.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

TEST (PanelMouse, ChoosingPlusZeroInTheIntervalMenuSetsThirteenAndTicksIt)
{
    PanelFixture f;
    auto* shift = dynamic_cast<PitchNoteSlider*> (f.panel->getSliderControl (ids::pitchNote1));
    ASSERT_NE (shift, nullptr);
    auto& parameter = *dynamic_cast<juce::AudioParameterInt*> (f.processor.getParameterState().getParameter (ids::pitchNote1));

    const auto& menu = shift->getMenu();
    ASSERT_EQ (menu.getNumItems(), 29);
    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.getItem().text, "+2 Octave") << "highest interval at the top";

    const auto* plusZero = findItem (menu, "+0");
    ASSERT_NE (plusZero, nullptr);
    ASSERT_FALSE (plusZero->isTicked);
    plusZero->action();

    // The slider passes the choice on asynchronously.
    EXPECT_TRUE (pumpUntil ([&]
                            { return parameter.get() == 13; },
                            2000));
    EXPECT_EQ (parameter.get(), 13);
    const auto* ticked = findItem (shift->getMenu(), "+0");
    ASSERT_NE (ticked, nullptr);
    EXPECT_TRUE (ticked->isTicked);

    // Exactly one ticked item among all 29, so the earlier choice must have lost its tick.
    int tickedItems = 0;
    for (juce::PopupMenu::MenuItemIterator it (shift->getMenu()); it.next();)
        tickedItems += it.getItem().isTicked ? 1 : 0;
    EXPECT_EQ (tickedItems, 1);
}

TEST (PanelMouse, TheIntervalMenuFollowsAutomationFromTheHostThread)
{
    PanelFixture f;
    auto* shift = dynamic_cast<PitchNoteSlider*> (f.panel->getSliderControl (ids::pitchNote2));
    auto* parameter = f.processor.getParameterState().getParameter (ids::pitchNote2);

    // Writes the integer value 5 from a separate thread, as host automation would. The join
    // ensures the write is done before the message loop is pumped.
    std::thread host ([parameter]
                      { parameter->setValueNotifyingHost (parameter->convertTo0to1 (5.0f)); });
    host.join();

    // The menu shows the tick only after the message loop has run, so the test pumps for up to
    // 2000 ms.
    EXPECT_TRUE (pumpUntil ([&]
                            {
                                const auto* item = findItem (shift->getMenu(), "-Perfect 5th");
                                return item != nullptr && item->isTicked; },
                            2000));
}
} // namespace

namespace
{
// Returns the slider's first Label child, which is its text box. Returns nullptr when the current
// look and feel gives the slider no text box.
juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

class TextBoxDrag : public testing::TestWithParam<const char*>
{
};

TEST_P (TextBoxDrag, TurnsTheKnobInOneGestureAndRightDragsDoNothing)
{
    // Declared before the fixture, so the panel is built under the product look and gets its text
    // boxes. It is also destroyed after the panel.
    PanelOnEditorLook look;
    PanelFixture f;
    auto* parameter = f.processor.getParameterState().getParameter (GetParam());
    // Starting at 0.3 leaves room for the upward drag to raise the value.
    parameter->setValueNotifyingHost (0.3f);
    const auto start = parameter->getValue();
    auto* textBox = textBoxOf (f.panel->getSliderControl (GetParam())->getSlider());
    ASSERT_NE (textBox, nullptr);

    // A 60 px upward right-button drag must leave the value where it was.
    click (*textBox, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), -60.0f);
    EXPECT_FLOAT_EQ (parameter->getValue(), start);

    // Created after the right-button drag, so its counts cover only the plain drag.
    HostGestureRecorder host (*parameter);
    click (*textBox, {}, -60.0f);
    EXPECT_GT (parameter->getValue(), start);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_FALSE (host.changeOutsideGesture);
}

INSTANTIATE_TEST_SUITE_P (Knobs, TextBoxDrag, testing::Values (ids::feedback, ids::pitchNote1, ids::freqShiftFreq), [] (const testing::TestParamInfo<const char*>& paramInfo)
                          { return std::string (paramInfo.param); });
} // namespace
