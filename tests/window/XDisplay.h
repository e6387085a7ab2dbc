#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oryn::test
{
/** What the tests that need an X server share: whether there is one, a tolerant error
    handler, a screenshot of the whole screen and a summary of its pixels. */
struct XDisplay
{
    /** True when DISPLAY names a server that accepts a connection. */
    static bool isAvailable();

    /** Xlib's default handler ends the process on any protocol error, and embedding a plug-in
        window raises harmless ones (unknown atoms); these tests log and go on instead. */
    static void tolerateErrors();

    /** The root window as the X server shows it, grabbed with ImageMagick's import; an
        invalid image when that fails. */
    static juce::Image screenshot();

    struct PixelSummary
    {
        int pixels = 0;
        int distinctColours = 0; // counted up to a few hundred
        double blackFraction = 0.0;
    };

    /** Counts the colours in an area of an image (clipped to the image). */
    static PixelSummary summarise (const juce::Image& image, juce::Rectangle<int> area);

    /** The window with this title (WM_NAME) that is mapped on the screen, 0 when none. */
    static unsigned long findMappedWindow (const juce::String& title);

    /** A window's area on the screen; empty when it has gone. */
    static juce::Rectangle<int> windowArea (unsigned long window);

    /** Creates the atoms a window manager would have created, and keeps them for its lifetime
        (a bare X server forgets its atoms when its last client leaves). The framework only
        looks up atoms that exist, so without these a program on a server with no window
        manager never sees WM_DELETE_WINDOW. */
    class WindowManagerAtoms
    {
    public:
        WindowManagerAtoms();
        ~WindowManagerAtoms();
        WindowManagerAtoms (const WindowManagerAtoms&) = delete;
        WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

    private:
        void* connection = nullptr;
    };

    /** Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW). */
    static bool requestClose (unsigned long window);
};
} // namespace oryn::test
