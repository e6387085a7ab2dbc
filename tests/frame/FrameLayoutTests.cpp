/*
 * Tests the editor's frame: where the header, footer and about panel and their children sit at the
 * default size, how they stack and which start hidden, the icon colours in the header and preset
 * bar, the about panel's click handling, and the undo and redo buttons. Each TEST_F gets a fresh
 * FrameTest, which clears the test folders, forgets any remembered editor size and opens an editor
 * on a single 3840 × 2160 display, so the layout depends only on the size the constructor sets.
 * Effects that arrive later, such as the about panel showing or the undo history changing, are
 * awaited with pumpMessagesUntil for up to 2 s. The last test builds a header on its own with no
 * undo manager.
 */
#include "EditorTestSupport.h"
#include "MessagePump.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

using namespace oryn::test;

namespace
{
/** An editor at the default 1050 × 457, whose header is 1050 × 68, footer 1050 × 36 and
    about panel 1050 × 457. */
class FrameTest : public ::testing::Test
{
protected:
    // The remembered size is forgotten before openEditor, so the editor cannot open at a size left
    // by an earlier test. setSize then pins the 1050 × 457 that every expected rectangle below is
    // worked out for.
    FrameTest()
    {
        TestFolders::clear();
        forgetRememberedSize (processor);
        editor = openEditor (processor);
        editor->setSize (1050, 457);
    }

    // Forgets the size again on the way out, so the next fixture also starts with nothing
    // remembered.
    ~FrameTest() override { forgetRememberedSize (processor); }

    // Declared first, so it is built before the processor and editor and destroyed after them: the
    // editor is opened and closed while this single-display setup is alive.
    const ScopedDisplays displays{ { displayWithUserArea (3840, 2160) } };
    OrynAudioProcessor processor;
    // Members are destroyed in reverse order, so the editor goes before the processor it was
    // opened on.
    EditorPtr editor;
};

// Converts the child's whole local bounds into the panel's coordinates. The panel can be any
// ancestor, so the arrows inside the preset bar can be checked against the bar.
juce::Rectangle<int> boundsIn (const juce::Component& child, const juce::Component& panel)
{
    return panel.getLocalArea (&child, child.getLocalBounds());
}

// Reads the solid fill of an icon drawn as a DrawablePath. Any other kind of drawable, or null,
// gives a default Colour (transparent black), so a wrong icon type fails the colour check instead
// of crashing.
juce::Colour fillOf (const juce::Drawable* image)
{
    const auto* path = dynamic_cast<const juce::DrawablePath*> (image);
    return path != nullptr ? path->getFill().colour : juce::Colour();
}
} // namespace

TEST_F (FrameTest, PanelsAndTheirChildrenAreLaidOutInProportion)
{
    auto& header = editor->getHeader();
    auto& footer = editor->getFooter();
    auto& about = editor->getAboutPanel();
    ASSERT_EQ (header.getBounds(), juce::Rectangle<int> (0, 0, 1050, 68));
    ASSERT_EQ (footer.getBounds(), juce::Rectangle<int> (0, 421, 1050, 36));
    ASSERT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 1050, 457));

    const auto& link = about.getLinkLabel();
    // Measured with the font the look-and-feel gives the link label and rounded up, because the
    // link label is narrowed to its text and centred in the 1024-wide column.
    const auto linkTextWidth = (int) std::ceil (about.getLookAndFeel().getLabelFont (about.getLinkLabel()).getStringWidthFloat (link.getText()));

    struct Case
    {
        const char* name;
        juce::Component& child;
        juce::Component& panel;
        juce::Rectangle<int> expected;
    };
    // Rectangles are relative to the named panel. The link case centres the text: for a text width
    // of 200, x = 13 + (1024 − 200) / 2 = 425. Undo is expected at 0, 0, 0, 0 because the layout
    // gives it no place of its own.
    const Case cases[] = {
        { "product logo", header.getProductLogoButton(), header, { 31, 6, 98, 56 } },
        { "maker logo", header.getMakerLogoButton(), header, { 822, 6, 197, 56 } },
        { "preset bar", header.getPresetsBar(), header, { 354, 14, 342, 40 } },
        { "undo (no place of its own)", header.getUndoButton(), header, { 0, 0, 0, 0 } },
        { "previous arrow", header.getPresetsBar().getPreviousButton(), header.getPresetsBar(), { 0, 6, 40, 28 } },
        { "name button", header.getPresetsBar().getNameButton(), header.getPresetsBar(), { 40, 0, 262, 40 } },
        { "next arrow", header.getPresetsBar().getNextButton(), header.getPresetsBar(), { 302, 0, 40, 40 } },
        { "tooltip display", footer.getTooltipDisplay(), footer, { 0, 0, 1014, 36 } },
        { "about title", about.getTitleLabel(), about, { 13, 86, 1024, 129 } },
        { "about version", about.getVersionLabel(), about, { 13, 215, 1024, 34 } },
        { "about link, narrowed to its text", about.getLinkLabel(), about, { 13 + (1024 - linkTextWidth) / 2, 270, linkTextWidth, 34 } },
    };

    for (const auto& c : cases)
    {
        // All the cases share one EXPECT line, so the trace names the case that failed.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (boundsIn (c.child, c.panel), c.expected);
    }

    EXPECT_EQ (footer.getTooltipDisplay().getTextInset(), 12);
    EXPECT_FLOAT_EQ (footer.getTooltipDisplay().getRegularFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (footer.getTooltipDisplay().getBoldFont().getHeight(), 18.0f);
    // Makes sure the link text really has width, so the narrowed-link case checks centring and not
    // an empty label.
    EXPECT_GT (linkTextWidth, 100);
}

TEST_F (FrameTest, ChildrenStackAndAboutPanelStartsHidden)
{
    EXPECT_TRUE (editor->getHeader().isVisible());
    EXPECT_TRUE (editor->getFooter().isVisible());
    EXPECT_FALSE (editor->getAboutPanel().isVisible());
    // A higher child index paints on top: the about panel must cover the header, and the header
    // must cover the footer.
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->getAboutPanel()), editor->getIndexOfChildComponent (&editor->getHeader()));
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->getHeader()), editor->getIndexOfChildComponent (&editor->getFooter()));
    EXPECT_EQ (editor->getAboutPanel().getTitleLabel().getText(), "ORYN");
    EXPECT_EQ (editor->getAboutPanel().getVersionLabel().getText(), processor.getVersionText());
    EXPECT_TRUE (editor->getAboutPanel().getLinkLabel().getText().startsWith ("http"));
}

TEST_F (FrameTest, HeaderIconsTakeFourShadesOfTheHeaderColour)
{
    auto& header = editor->getHeader();
    ASSERT_EQ (header.findColour (mv::pluginCore::PluginHeaderComponent::backgroundColourId), juce::Colour (0xff373737));

    // All four header buttons share one scheme on the 0xff373737 header, with separate fills for
    // normal, hover and pressed.
    for (auto* button : { &header.getProductLogoButton(), &header.getMakerLogoButton(), &header.getUndoButton(), &header.getRedoButton() })
    {
        ASSERT_NE (button->getNormalImage(), nullptr);
        EXPECT_EQ (fillOf (button->getNormalImage()), juce::Colour (0xffd7d7d7));
        EXPECT_EQ (fillOf (button->getOverImage()), juce::Colour (0xffb9b9b9));
        EXPECT_EQ (fillOf (button->getDownImage()), juce::Colour (0xffcdcdcd));
    }

    // Redo is undo mirrored.
    const auto undo = header.getUndoButton().getNormalImage()->getDrawableBounds();
    // Mirroring shows as undo's left edge equalling minus redo's right edge, with equal widths: an
    // undo spanning −3 to 9 needs a redo spanning −9 to 3.
    const auto redo = header.getRedoButton().getNormalImage()->getDrawableBounds();
    EXPECT_NEAR (undo.getX(), -redo.getRight(), 1.0e-4f);
    EXPECT_NEAR (undo.getWidth(), redo.getWidth(), 1.0e-4f);
}

TEST_F (FrameTest, ArrowsTakeThreeShadesOfTheBarColourAndMirrorEachOther)
{
    auto& bar = editor->getHeader().getPresetsBar();
    const auto base = bar.findColour (mv::pluginCore::PresetsBar::backgroundColourId);
    ASSERT_EQ (base, juce::Colour (0xff373737));

    // A dark bar: the arrows are lighter greys, lighter for hover and lighter still when pressed.
    const auto normal = fillOf (bar.getNextButton().getNormalImage());
    const auto over = fillOf (bar.getNextButton().getOverImage());
    const auto down = fillOf (bar.getNextButton().getDownImage());
    // Each shade moves a fixed share of the way from the bar colour to white. With 0x37 = 55:
    // normal is 55 + 200 × 0.3 = 115, hover 155 and pressed 195, each within 1.5. Only the red
    // channel is checked.
    EXPECT_NEAR (normal.getRed(), 0x37 + (255 - 0x37) * 0.3, 1.5);
    EXPECT_NEAR (over.getRed(), 0x37 + (255 - 0x37) * 0.5, 1.5);
    EXPECT_NEAR (down.getRed(), 0x37 + (255 - 0x37) * 0.7, 1.5);
    EXPECT_EQ (fillOf (bar.getPreviousButton().getNormalImage()), normal);

    const auto next = bar.getNextButton().getNormalImage()->getDrawableBounds();
    const auto previous = bar.getPreviousButton().getNormalImage()->getDrawableBounds();
    EXPECT_NEAR (next.getWidth(), 9.0f, 0.5f);
    EXPECT_NEAR (next.getHeight(), 16.5f, 0.5f);
    // The previous arrow is the next arrow reflected about x = 0.
    EXPECT_NEAR (previous.getX(), -next.getRight(), 1.0e-4f);

    // A light bar colour turns the arrows dark.
    bar.setColour (mv::pluginCore::PresetsBar::backgroundColourId, juce::Colours::white);
    // The image is read again after setColour, so this checks that the arrows follow a colour
    // change. A brightness below 0.9 rules out the lighter-grey scheme.
    EXPECT_LT (fillOf (bar.getNextButton().getNormalImage()).getBrightness(), 0.9f);
}

TEST_F (FrameTest, LogoButtonsOpenTheAboutPanelAndAnyClickClosesIt)
{
    auto& about = editor->getAboutPanel();
    std::vector<juce::URL> opened;
    about.setLinkOpener ([&opened] (const juce::URL& url)
                         { opened.push_back (url); });

    // Builds a left-button press aimed at target and hands it straight to about.mouseDown without
    // going through a window. The result therefore depends only on the event's component: the
    // panel itself or its link label.
    const auto click = [&] (juce::Component& target)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (source, {}, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, {}, now, 1, false);
        about.mouseDown (event);
    };

    // Each logo click must open the panel, which may happen later, hence the wait. A click on the
    // panel's own background must close it without opening the link.
    for (auto* logo : { &editor->getHeader().getProductLogoButton(), &editor->getHeader().getMakerLogoButton() })
    {
        logo->triggerClick();
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return about.isVisible(); },
                                        2000));
        click (about);
        EXPECT_FALSE (about.isVisible());
    }
    // Neither background click may reach the link opener.
    EXPECT_TRUE (opened.empty());

    about.setVisible (true);
    // A click on the link label must both close the panel and pass exactly one URL, equal to the
    // label's text, to the opener.
    click (about.getLinkLabel());
    EXPECT_FALSE (about.isVisible());
    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0].toString (false), about.getLinkLabel().getText());

    EXPECT_EQ (about.getLinkLabel().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    bool allowsClicks = true, allowsClicksOnChildren = true;
    // The title label does not take clicks itself, so JUCE sends clicks on it to the panel
    // underneath.
    about.getTitleLabel().getInterceptsMouseClicks (allowsClicks, allowsClicksOnChildren);
    EXPECT_FALSE (allowsClicks);
}

TEST_F (FrameTest, UndoAndRedoButtonsDriveTheUndoManager)
{
    auto& undoManager = processor.getUndoManager();
    auto* param = processor.getParameterState().getParameter (OrynParamIDs::size);
    ASSERT_NE (param, nullptr);

    // A change recorded in the undo history of the parameter tree.
    undoManager.beginNewTransaction();
    // The value is set on the state tree with the undo manager, which records a transaction
    // without going through the parameter object. The lookup above only proves the ID exists.
    processor.getParameterState().state.getChildWithProperty ("id", OrynParamIDs::size).setProperty ("value", 12.0f, &undoManager);
    ASSERT_TRUE (undoManager.canUndo());

    // Undo may take effect later, so the test waits until redo becomes possible. Redo is then done
    // and must empty the redo history.
    editor->getHeader().getUndoButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return undoManager.canRedo(); },
                                    2000));
    editor->getHeader().getRedoButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! undoManager.canRedo(); },
                                    2000));
}

// A header built with a null undo manager must let both buttons be clicked without harm. The 50 ms
// pump lets any posted callbacks run before the layout is checked, and the layout matches the
// editor's header.
TEST (FrameHeaderTest, NullUndoManagerMakesUndoAndRedoHarmless)
{
    TestFolders::clear();
    OrynAudioProcessor processor;
    mv::pluginCore::PluginHeaderComponent header (processor.getPresetsManager(), nullptr);
    header.getUndoButton().triggerClick();
    header.getRedoButton().triggerClick();
    pumpMessagesFor (50);
    header.setSize (1050, 68);
    EXPECT_EQ (header.getPresetsBar().getBounds(), juce::Rectangle<int> (354, 14, 342, 40));
}
