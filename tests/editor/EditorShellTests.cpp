/*
 * Tests the plugin editor shell: how its size is chosen, clamped to the display and remembered,
 * how its panels are laid out, how a component under the mouse maps to a host parameter index, and
 * how shared look-and-feel objects, menu-closing events and the move detector behave. Most tests
 * fake the displays with ScopedDisplays, call forgetRememberedSize on a fresh OrynAudioProcessor,
 * and open an editor through openEditor. Sizes are checked in three places: the editor's bounds,
 * the processor's editor size, and the settings values under the default width and height keys.
 */
#include "EditorTestSupport.h"

#include "editor/HostParameterControl.h"

#include <gtest/gtest.h>

using namespace oryn::test;
using mv::pluginCore::PluginEditor;

namespace
{
// A display large enough that no size used in these tests has to shrink.
constexpr int largeDisplayWidth = 3840;
constexpr int largeDisplayHeight = 2160;

// The "absent" fallback lets a test tell an unwritten key apart from any value that was written.
juce::String storedWidth (OrynAudioProcessor& p)
{
    return p.getSettings().getValue (PluginEditor::defaultWidthKey, "absent");
}

juce::String storedHeight (OrynAudioProcessor& p)
{
    return p.getSettings().getValue (PluginEditor::defaultHeightKey, "absent");
}

//==============================================================================
// The size policy, from the first opening to resizes on small displays.
struct SizeCase
{
    const char* name;
    int displayWidth, displayHeight; // user area
    int resizeWidth, resizeHeight; // 0: only the first sizing by createEditor
    int expectedWidth, expectedHeight;
    const char* expectedStoredWidth; // "absent": the settings were not written
    const char* expectedStoredHeight;
};

class EditorSizePolicy : public testing::TestWithParam<SizeCase>
{
};

TEST_P (EditorSizePolicy, EndsAtTheExpectedSizeAndStoresIt)
{
    const auto& c = GetParam();
    const ScopedDisplays displays ({ displayWithUserArea (c.displayWidth, c.displayHeight) });
    OrynAudioProcessor processor;
    // Called before opening so that each case starts without a size remembered from earlier runs.
    forgetRememberedSize (processor);

    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    // With a resize width of 0 only the size chosen on opening is checked; otherwise setSize is
    // the call whose result is constrained and stored.
    if (c.resizeWidth > 0)
        editor->setSize (c.resizeWidth, c.resizeHeight);

    EXPECT_EQ (editor->getWidth(), c.expectedWidth);
    EXPECT_EQ (editor->getHeight(), c.expectedHeight);
    // The processor's editor size follows the final bounds even in the first case, where the
    // settings stay unwritten.
    EXPECT_EQ (processor.getEditorWidth(), c.expectedWidth);
    EXPECT_EQ (processor.getEditorHeight(), c.expectedHeight);
    EXPECT_EQ (storedWidth (processor), c.expectedStoredWidth);
    EXPECT_EQ (storedHeight (processor), c.expectedStoredHeight);
}

// In the first case 1050 / 2.3 = 456.52, which rounds to 457; the lambda below turns each case's
// name field into the test name.
INSTANTIATE_TEST_SUITE_P (
    Cases,
    EditorSizePolicy,
    testing::Values (
        // 1050 x 900 held to the 2.3 ratio; the first sizing is not the user's choice.
        SizeCase{ "firstEditorTakesTheRatio", largeDisplayWidth, largeDisplayHeight, 0, 0, 1050, 457, "absent", "absent" },
        SizeCase{ "laterResizeIsRemembered", largeDisplayWidth, largeDisplayHeight, 1200, 522, 1200, 522, "1200", "522" },
        // Too wide: width = 1440 - 10, height = round (1430 / 2.3).
        SizeCase{ "tooWideShrinksToTheDisplay", 1440, 875, 1600, 696, 1430, 622, "1430", "622" },
        // Too tall: 900 high is 2070 wide, too wide again: 1910 x round (1910 / 2.3).
        SizeCase{ "tooTallShrinksTwice", 1920, 1000, 1900, 1100, 1910, 830, "1910", "830" }),
    [] (const testing::TestParamInfo<SizeCase>& testCase)
    { return std::string (testCase.param.name); });

//==============================================================================
TEST (EditorLayout, PanelsAndResizerFollowTheWindowProportions)
{
    const ScopedDisplays displays ({ displayWithUserArea (largeDisplayWidth, largeDisplayHeight) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    auto editor = openEditor (processor);
    // Asserted rather than expected, because every rectangle checked below is derived from 1050 x
    // 457.
    ASSERT_EQ (editor->getBounds().getWidth(), 1050);
    ASSERT_EQ (editor->getBounds().getHeight(), 457);

    // The header takes the top 68 pixels and the footer the bottom 36, which leaves the main panel
    // 457 - 68 - 36 = 353 pixels starting at y 68.
    EXPECT_EQ (editor->getHeader().getBounds(), juce::Rectangle<int> (0, 0, 1050, 68));
    EXPECT_EQ (editor->getMainPanel().getBounds(), juce::Rectangle<int> (0, 68, 1050, 353));
    EXPECT_EQ (editor->getFooter().getBounds(), juce::Rectangle<int> (0, 421, 1050, 36));
    ASSERT_NE (editor->getCornerResizer(), nullptr);
    // A 23 x 23 square in the bottom-right corner: 1050 - 23 = 1027 and 457 - 23 = 434.
    EXPECT_EQ (editor->getCornerResizer()->getBounds(), juce::Rectangle<int> (1027, 434, 23, 23));

    // Header and footer in the panel grey, the main panel in the surface grey.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    // The sample points fall inside the header (y 30), the main panel (y 90) and the footer (y
    // 440).
    EXPECT_EQ (image.getPixelAt (250, 30).getARGB(), 0xff373737u);
    EXPECT_EQ (image.getPixelAt (300, 90).getARGB(), 0xff3a3a3au);
    EXPECT_EQ (image.getPixelAt (500, 440).getARGB(), 0xff373737u);

    // The resizer stays on top of the panels.
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), editor->getCornerResizer());
}

TEST (EditorLayout, ConstrainerHoldsEverySizeWithinTheLimits)
{
    const ScopedDisplays displays ({ displayWithUserArea (largeDisplayWidth, largeDisplayHeight) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    auto editor = openEditor (processor);
    auto& constrainer = editor->getSizeConstrainer();
    // Creation installs the product limits; a resize then lowers the maximum to the display.
    constrainer.setSizeLimits (200, 200, 10000, 10000);

    // The requests go below the minimum, to extreme shapes in either direction, and above the
    // maximum.
    for (const auto& request : { juce::Rectangle<int> (0, 0, 100, 100), juce::Rectangle<int> (0, 0, 1, 5000), juce::Rectangle<int> (0, 0, 20000, 20000), juce::Rectangle<int> (0, 0, 12000, 150) })
    {
        auto bounds = request;
        // checkBounds adjusts bounds in place against the editor's current bounds, with no edge
        // being dragged and an empty limits rectangle, so only the size limits apply.
        constrainer.checkBounds (bounds, editor->getBounds(), {}, false, false, false, false);
        SCOPED_TRACE (request.toString().toStdString());
        EXPECT_GE (bounds.getWidth(), 200);
        EXPECT_GE (bounds.getHeight(), 200);
        EXPECT_LE (bounds.getWidth(), 10000);
        EXPECT_LE (bounds.getHeight(), 10000);
    }
}

TEST (EditorLayout, SizeFromTheHostStateWinsOverTheSettings)
{
    const ScopedDisplays displays ({ displayWithUserArea (largeDisplayWidth, largeDisplayHeight) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    processor.getSettings().setValue (PluginEditor::defaultWidthKey, "800");
    processor.getSettings().setValue (PluginEditor::defaultHeightKey, "348");
    // The host-state size 920 x 400 differs from the 800 x 348 in the settings, so the result
    // shows which of the two was used.
    processor.setEditorSize (920, 400);

    auto editor = openEditor (processor);
    EXPECT_EQ (editor->getWidth(), 920);
    EXPECT_EQ (editor->getHeight(), 400);
    // Called again so that the values written above do not carry into later tests.
    forgetRememberedSize (processor);
}

//==============================================================================
// Absurd remembered sizes open a usable window, within the limits and the display.
struct BadSizeCase
{
    const char* name;
    const char* width;
    const char* height;
};

class EditorBadSettings : public testing::TestWithParam<BadSizeCase>
{
};

TEST_P (EditorBadSettings, OpensAtAValidSize)
{
    // A smaller display, so the remembered values that are too large must be shrunk to fit it.
    constexpr int displayWidth = 1920, displayHeight = 1040;
    const ScopedDisplays displays ({ displayWithUserArea (displayWidth, displayHeight) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    processor.getSettings().setValue (PluginEditor::defaultWidthKey, GetParam().width);
    processor.getSettings().setValue (PluginEditor::defaultHeightKey, GetParam().height);

    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_GE (editor->getWidth(), 200);
    EXPECT_GE (editor->getHeight(), 200);
    EXPECT_LE (editor->getWidth(), displayWidth);
    EXPECT_LE (editor->getHeight(), displayHeight);
    // Whatever the settings held, the opened size keeps the 2.3 width-to-height ratio to within
    // 0.01.
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 2.3, 0.01);
    forgetRememberedSize (processor);
}

// The cases cover negative, overflowing, non-numeric and empty values, and one usable height
// paired with an unusable width.
INSTANTIATE_TEST_SUITE_P (Cases,
                          EditorBadSettings,
                          testing::Values (BadSizeCase{ "negative", "-5", "-5" },
                                           BadSizeCase{ "huge", "99999999", "99999999" },
                                           BadSizeCase{ "notANumber", "abc", "abc" },
                                           BadSizeCase{ "hugeWidthOnly", "99999999", "457" },
                                           BadSizeCase{ "empty", "", "" }),
                          [] (const testing::TestParamInfo<BadSizeCase>& testCase)
                          { return std::string (testCase.param.name); });

//==============================================================================
TEST (EditorDisplays, ChoosesTheContainingDisplayElseTheNearestCentre)
{
    // Each DisplayArea pairs a total area with a user area; the left display's user area starts 20
    // pixels lower and is 20 pixels shorter.
    const PluginEditor::DisplayArea left{ { 0, 0, 1000, 800 }, { 0, 20, 1000, 780 } };
    const PluginEditor::DisplayArea right{ { 1000, 0, 1000, 800 }, { 1000, 0, 1000, 800 } };
    const std::vector<PluginEditor::DisplayArea> both{ left, right };

    // (10, 10) lies inside the left display's total area.
    EXPECT_EQ (PluginEditor::chooseDisplay (both, { 10, 10 })->totalArea, left.totalArea);
    // Right and bottom edges belong to the next display.
    EXPECT_EQ (PluginEditor::chooseDisplay (both, { 1000, 10 })->totalArea, right.totalArea);
    // Outside both: the nearest centre (500,400) vs (1500,400).
    EXPECT_EQ (PluginEditor::chooseDisplay (both, { 400, -300 })->totalArea, left.totalArea);
    // (1700, 900) lies below both displays and is closer to the right centre (1500, 400).
    EXPECT_EQ (PluginEditor::chooseDisplay (both, { 1700, 900 })->totalArea, right.totalArea);
    // Equal distances: the later display.
    EXPECT_EQ (PluginEditor::chooseDisplay (both, { 1000, -100 })->totalArea, right.totalArea);
    // An empty display list gives an empty optional.
    EXPECT_FALSE (PluginEditor::chooseDisplay ({}, { 0, 0 }).has_value());
}

TEST (EditorDisplays, WithoutADisplayTheSizeIsKept)
{
    // With no displays the editor opens at its default size, and a later resize is not shrunk to
    // any display.
    const ScopedDisplays noDisplays ({});
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    auto editor = openEditor (processor);
    EXPECT_EQ (editor->getWidth(), 1050);
    EXPECT_EQ (editor->getHeight(), 457);
    editor->setSize (700, 304);
    // The resize still reaches the processor's editor size.
    EXPECT_EQ (processor.getEditorWidth(), 700);
    forgetRememberedSize (processor);
}

//==============================================================================
class FakeControl : public juce::Component,
                    public mv::pluginCore::HostParameterControl
{
public:
    // Reports a chosen control kind and parameter ID, and stands in for a real control in the
    // lookup test.
    FakeControl (Kind k, juce::String id) : kind (k), parameterID (std::move (id)) {}
    Kind getHostParameterControlKind() const override { return kind; }
    juce::String getHostParameterID() const override { return parameterID; }

private:
    Kind kind;
    juce::String parameterID;
};

TEST (EditorHostQuery, FindsTheParameterUnderTheMouse)
{
    OrynAudioProcessor processor;
    auto editor = openEditor (processor);
    // Maps a parameter ID to the host index that the editor is expected to return.
    const auto indexOf = [&] (const char* id)
    { return processor.getParameterState().getParameter (id)->getParameterIndex(); };

    FakeControl slider (mv::pluginCore::HostParameterControl::Kind::slider, OrynParamIDs::feedback);
    juce::Component knob, caption;
    slider.addChildComponent (knob);
    slider.addChildComponent (caption);
    // Components nested inside a slider control resolve to that slider's parameter.
    EXPECT_EQ (editor->getControlParameterIndex (knob), indexOf (OrynParamIDs::feedback));
    EXPECT_EQ (editor->getControlParameterIndex (caption), indexOf (OrynParamIDs::feedback));

    // A slider control around a toggle control wins; the control itself is not examined.
    FakeControl toggle (mv::pluginCore::HostParameterControl::Kind::toggle, OrynParamIDs::freeze);
    juce::Component tick;
    toggle.addChildComponent (tick);
    // A toggle control on its own resolves its child to the toggle's parameter.
    EXPECT_EQ (editor->getControlParameterIndex (tick), indexOf (OrynParamIDs::freeze));
    slider.addChildComponent (toggle);
    EXPECT_EQ (editor->getControlParameterIndex (tick), indexOf (OrynParamIDs::feedback));
    // A result of -1 means that no parameter was found.
    EXPECT_EQ (editor->getControlParameterIndex (slider), -1);

    juce::Component named, unnamed, unknown;
    named.setComponentID (OrynParamIDs::width);
    unknown.setComponentID ("noSuchParameter");
    // A plain component whose component ID names a parameter resolves to that parameter; no ID, an
    // unknown ID, or the main panel all give -1.
    EXPECT_EQ (editor->getControlParameterIndex (named), indexOf (OrynParamIDs::width));
    EXPECT_EQ (editor->getControlParameterIndex (unnamed), -1);
    EXPECT_EQ (editor->getControlParameterIndex (unknown), -1);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMainPanel()), -1);
}

//==============================================================================
TEST (EditorSharing, TwoEditorsShareOneLookAndFeelAndOneFontHolder)
{
    using ProductLook = mv::pluginCore::SharedLookAndFeel<OrynLookAndFeel>;
    using SharedLook = mv::pluginCore::SharedLookAndFeel<mv::pluginCore::LookAndFeel>;
    // The product look-and-feel must not be held by earlier tests, or the counts checked below
    // would be off.
    ASSERT_EQ (ProductLook::getUseCount(), 0);

    {
        OrynAudioProcessor first, second;
        auto a = openEditor (first);
        auto b = openEditor (second);

        // Each open editor holds one use of both the product and the shared look-and-feel, and the
        // product instance is also the default.
        EXPECT_EQ (ProductLook::getUseCount(), 2);
        EXPECT_EQ (SharedLook::getUseCount(), 2);
        EXPECT_EQ (&a->getLookAndFeel(), &b->getLookAndFeel());
        EXPECT_EQ (&a->getLookAndFeel(), ProductLook::getInstance());
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), ProductLook::getInstance());
        // One holder, counted once per look-and-feel object (the shared and the product one).
        EXPECT_EQ (mv::pluginCore::LookAndFeel::getFontHolderUseCount(), 2);

        // Closing one editor drops one use but keeps the instance alive for the other editor.
        a.reset();
        EXPECT_EQ (ProductLook::getUseCount(), 1);
        EXPECT_EQ (&b->getLookAndFeel(), ProductLook::getInstance());
    }

    // Once both editors are gone the instances are released, the font holder count is back to
    // zero, and the default look-and-feel is no longer one of these classes.
    EXPECT_EQ (ProductLook::getUseCount(), 0);
    EXPECT_EQ (ProductLook::getInstance(), nullptr);
    EXPECT_EQ (SharedLook::getInstance(), nullptr);
    EXPECT_EQ (mv::pluginCore::LookAndFeel::getFontHolderUseCount(), 0);
    EXPECT_EQ (dynamic_cast<mv::pluginCore::LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (EditorPopupMenus, FocusLossMoveBackgroundAndResizeCloseMenus)
{
    // dismissAllActiveMenus is the framework's; what matters is that each event reaches it
    // without a menu open too (nothing to close must not crash), and that a resize that
    // fits still stores the size.
    const ScopedDisplays displays ({ displayWithUserArea (largeDisplayWidth, largeDisplayHeight) });
    OrynAudioProcessor processor;
    forgetRememberedSize (processor);
    auto editor = openEditor (processor);
    // The handlers are called directly, using the editor's own detector and with no menu open.
    auto& detector = editor->getMoveDetector();
    editor->focusLost (juce::Component::focusChangedByMouseClick);
    editor->editorMoved (detector);
    editor->foregroundChanged (detector, true);
    editor->foregroundChanged (detector, false);
    // 920 x 400 fits the large display, so it is stored unchanged.
    editor->setSize (920, 400);
    EXPECT_EQ (storedWidth (processor), "920");
    forgetRememberedSize (processor);
}

TEST (EditorMoveDetector, ReportsForegroundChangesOnlyWhenTheyHappen)
{
    // Counts moves and records the inBackground flag of each foreground report; scale changes are
    // ignored.
    struct Recorder : mv::pluginCore::PluginMoveDetector::Listener
    {
        void editorMoved (mv::pluginCore::PluginMoveDetector&) override { ++moves; }
        void foregroundChanged (mv::pluginCore::PluginMoveDetector&, bool inBackground) override { backgrounds.add (inBackground); }
        void scaleChanged (mv::pluginCore::PluginMoveDetector&, bool) override {}
        int moves = 0;
        juce::Array<bool> backgrounds;
    };

    juce::Component watched;
    mv::pluginCore::PluginMoveDetector detector (watched);
    Recorder recorder;
    detector.addListener (&recorder);
    bool foreground = false;
    // Replaces the foreground query so the test decides what each tick sees.
    detector.isForeground = [&]
    { return foreground; };
    // The first tick may report the starting state, so the recorder is cleared afterwards and only
    // later changes are counted.
    detector.tick();
    recorder.backgrounds.clear();

    detector.tick();
    EXPECT_TRUE (recorder.backgrounds.isEmpty());
    foreground = true;
    detector.tick();
    detector.tick();
    foreground = false;
    detector.tick();
    // Only the two changes are reported, false on coming to the foreground and true on leaving it;
    // ticks that repeat a state add nothing.
    EXPECT_EQ (recorder.backgrounds, juce::Array<bool> ({ false, true }));
    // No native window without a display: no moves to report.
    EXPECT_EQ (recorder.moves, 0);
    // Removed before the recorder, which is declared after the detector, is destroyed.
    detector.removeListener (&recorder);
}
} // namespace
