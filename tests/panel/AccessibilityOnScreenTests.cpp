/*
 * Puts the panel on the desktop under an X display, where the framework creates accessibility
 * handlers. It checks that the handlers of three sliders, the freeze toggle and the dry and wet
 * lock report titles, descriptions and values that match the controls and their parameters. The
 * test is skipped when DISPLAY is empty.
 */
#include "PanelTestSupport.h"
#include "XErrorHandler.h"

#include <gtest/gtest.h>

namespace ids = OrynParamIDs;
using namespace oryn::test;

namespace
{
/** The framework builds accessibility handlers only for components in a real window, so
    this runs where there is an X server (scripts/test.sh provides a virtual one). */
TEST (PanelAccessibilityOnScreen, TheFrameworkHandlersExposeTitlesDescriptionsAndValues)
{
    // An empty DISPLAY means no X server, so there is no window to put the panel in.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no X server";

    // Called before the panel gets a window.
    ignoreHarmlessXErrors();
    PanelFixture f;
    f.panel->addToDesktop (0);
    // Without a peer the framework builds no handler, so the checks below would fail with nothing
    // to say.
    ASSERT_NE (f.panel->getPeer(), nullptr);

    for (const auto* id : { ids::feedback, ids::dry, ids::pitchNote1 })
    {
        SCOPED_TRACE (id);
        auto& control = *f.panel->getSliderControl (id);
        auto* handler = control.getSlider().getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getTitle(), control.getSlider().getTitle());
        EXPECT_FALSE (handler->getTitle().isEmpty());
        // The description is the tooltip with every "**" marker removed.
        EXPECT_EQ (handler->getDescription(), control.getSlider().getTooltip().replace ("**", ""));
        ASSERT_NE (handler->getValueInterface(), nullptr);
        // The spoken value is the parameter's text with its unit label appended.
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(),
                   control.getParameter()->getCurrentValueAsText() + control.getParameter()->getLabel());
    }

    auto& freeze = *f.panel->getToggleControl (ids::freeze);
    auto* toggleHandler = freeze.getButton().getAccessibilityHandler();
    ASSERT_NE (toggleHandler, nullptr);
    EXPECT_EQ (toggleHandler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_EQ (toggleHandler->getTitle(), "Freeze");
    EXPECT_EQ (toggleHandler->getValueInterface()->getCurrentValueAsString(), freeze.getParameter()->getCurrentValueAsText());

    auto* lockHandler = f.panel->getLockButton().getAccessibilityHandler();
    ASSERT_NE (lockHandler, nullptr);
    EXPECT_EQ (lockHandler->getTitle(), "Dry and wet lock");

    // Takes the panel's window down before the fixture is destroyed.
    f.panel->removeFromDesktop();
}
} // namespace
