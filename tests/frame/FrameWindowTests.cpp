// The preset bar in a real top-level window on an X server (xvfb-run): skipped without one.

#include "EditorTestSupport.h"
#include "MessagePump.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

// Xlib's installer of error handlers, declared here: its header's macros clash with the
// test framework's names.
extern "C"
{
    using XErrorHandlerFunction = int (*) (void* display, void* event);
    // Display and event are typed as void*, since Xlib's header is not included; the declaration
    // is only used to install ignoreXErrors.
    XErrorHandlerFunction XSetErrorHandler (XErrorHandlerFunction handler);
}

using namespace oryn::test;

namespace
{
// The window watcher looks every 59 ms; the menu must be gone within about one look.
constexpr int watcherTickMs = 59;
// Time given for the window to map and settle before any check.
constexpr int settleMs = 400;

// Returning 0 tells Xlib to carry on instead of ending the process. It is installed in SetUp
// before any window is created and stays installed for the rest of the run.
int ignoreXErrors (void*, void*)
{
    // The framework asks for atoms a bare X server lacks; those errors are harmless.
    return 0;
}

// Only checks that DISPLAY is set, not that a server answers on it.
bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// An open popup menu counts as a modal component, so the tests compare this count before and after
// opening one.
int numModalComponents()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

// Depth-first, checking each child before its descendants. Returns the first T that accept allows,
// or the first T of all when accept is empty, and null if there is none.
template <typename T>
T* findChild (juce::Component& parent, const std::function<bool (T&)>& accept = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* c = dynamic_cast<T*> (child))
            if (! accept || accept (*c))
                return c;
        if (auto* found = findChild<T> (*child, accept))
            return found;
    }
    return nullptr;
}

// Returns the first top-level window that is a file chooser dialog, or null while none is open.
juce::FileChooserDialogBox* findChooserDialog()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return box;
    return nullptr;
}

/** A host's window around the editor. */
class FrameWindowTest : public ::testing::Test
{
protected:
    // The skip comes before anything is created, so TearDown must cope with null members. The
    // window shows the editor without owning it (setContentNonOwned), so the editor keeps its own
    // lifetime. The X error handler is installed before the first window exists.
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no X display (run under xvfb-run)";

        XSetErrorHandler (ignoreXErrors);
        TestFolders::clear();
        processor = std::make_unique<OrynAudioProcessor>();
        forgetRememberedSize (*processor);
        editor = openEditor (*processor);
        window = std::make_unique<juce::DocumentWindow> ("Oryn test host", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (editor.get(), true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        window->toFront (true);
        pumpMessagesFor (settleMs);
    }

    // Menus are dismissed first. The content is detached before the window is destroyed, so the
    // window never touches an editor that is gone. The editor goes before the processor. The null
    // checks cover a SetUp that skipped.
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        editor.reset();
        if (processor != nullptr)
            forgetRememberedSize (*processor);
        processor.reset();
    }

    mv::pluginCore::PresetsBar& bar() { return editor->getHeader().getPresetsBar(); }

    std::unique_ptr<OrynAudioProcessor> processor;
    EditorPtr editor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

// Timing rests on watcherTickMs. Three ticks with no move must leave the menu open, then one and a
// half ticks after a move must close it: 59 + 59 / 2 = 59 + 29 = 88 ms in integer arithmetic.
TEST_F (FrameWindowTest, PresetMenuClosesWhenTheHostWindowMoves)
{
    const auto before = numModalComponents();
    bar().getNameButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return numModalComponents() > before; },
                                    2000))
        << "the menu did not open";

    // Nothing moves: the menu stays.
    pumpMessagesFor (3 * watcherTickMs);
    ASSERT_GT (numModalComponents(), before) << "the menu closed without a move";

    window->setTopLeftPosition (240, 160);
    pumpMessagesFor (watcherTickMs + watcherTickMs / 2);
    EXPECT_EQ (numModalComponents(), before);
}

// Chooses Save As through menuItemChosen, without opening the menu. The chooser opens later and is
// found by polling the top-level windows for up to 5 s. The name is typed without an extension,
// and the file must appear with ".mvpreset" added.
TEST_F (FrameWindowTest, SaveAsThroughTheFrameworksChooserWritesThePresetWithItsExtension)
{
    auto& manager = processor->getPresetsManager();
    bar().menuItemChosen (mv::pluginCore::PresetsBar::saveAsItemId);

    juce::FileChooserDialogBox* dialog = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return (dialog = findChooserDialog()) != nullptr; },
                                    5000))
        << "no chooser appeared";

    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    // The chooser must open in the user preset folder.
    EXPECT_EQ (browser->getRoot(), manager.getUserFolder());

    browser->setFileName ("Window Hall");
    auto* saveButton = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b)
                                                    { return b.getButtonText() == TRANS ("Save"); });
    ASSERT_NE (saveButton, nullptr);
    saveButton->triggerClick();

    const auto expected = manager.getUserFolder().getChildFile ("Window Hall.mvpreset");
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return expected.existsAsFile(); },
                                    5000));
    EXPECT_EQ (manager.getCurrentPresetFile(), expected);
    // Delivers the bar's queued updates now, so the name button shows the saved preset without
    // waiting for a message.
    bar().deliverPendingUpdates();
    EXPECT_EQ (bar().getNameButton().getButtonText(), "Window Hall");
}

// The existing file is "Kept.mvpreset", so typing "Kept" only collides once the extension is
// added. Cancel must leave the file and the current preset untouched; a second try with Overwrite
// must replace the file and make it current.
TEST_F (FrameWindowTest, SaveAsAsksBeforeTheAddedExtensionReplacesAFile)
{
    auto& manager = processor->getPresetsManager();
    const auto existing = manager.getUserFolder().getChildFile ("Kept.mvpreset");
    ASSERT_TRUE (existing.replaceWithText ("earlier"));

    // Returns false instead of using ASSERT, because gtest's ASSERT macros only work in functions
    // returning void. The caller asserts on the result.
    const auto saveTypedName = [&]
    {
        bar().menuItemChosen (mv::pluginCore::PresetsBar::saveAsItemId);
        juce::FileChooserDialogBox* dialog = nullptr;
        if (! pumpMessagesUntil ([&]
                                 { return (dialog = findChooserDialog()) != nullptr; },
                                 5000))
            return false;
        auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
        auto* saveButton = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b)
                                                        { return b.getButtonText() == TRANS ("Save"); });
        if (browser == nullptr || saveButton == nullptr)
            return false;
        browser->setFileName ("Kept");
        saveButton->triggerClick();
        return true;
    };

    // Polls for the first AlertWindow among the top-level windows and clicks the button with the
    // given text. The 300 ms pump afterwards lets the save finish or be dropped before the file is
    // checked.
    const auto answer = [&] (const juce::String& buttonText)
    {
        juce::AlertWindow* alert = nullptr;
        const auto found = pumpMessagesUntil ([&]
                                              {
                                                  for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                                                      if ((alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i))) != nullptr)
                                                          return true;
                                                  return false; },
                                              5000);
        if (! found)
            return false;
        auto* button = findChild<juce::TextButton> (*alert, [&] (juce::TextButton& b)
                                                    { return b.getButtonText() == buttonText; });
        if (button == nullptr)
            return false;
        button->triggerClick();
        pumpMessagesFor (300);
        return true;
    };

    ASSERT_TRUE (saveTypedName());
    ASSERT_TRUE (answer (TRANS ("Cancel"))) << "no question before replacing the file";
    EXPECT_EQ (existing.loadFileAsString(), "earlier");
    EXPECT_NE (manager.getCurrentPresetFile(), existing);

    ASSERT_TRUE (saveTypedName());
    ASSERT_TRUE (answer (TRANS ("Overwrite")));
    EXPECT_NE (existing.loadFileAsString(), "earlier");
    EXPECT_EQ (manager.getCurrentPresetFile(), existing);
}
