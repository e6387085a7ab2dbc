/*
 * Gives the window tests their X server helpers, each of which opens a short-lived Xlib connection
 * through Connection and closes it on return: an availability check, a logging error handler,
 * whole-screen screenshots taken with ImageMagick's import, pixel statistics for a screen area,
 * lookup of a mapped window by title, its on-screen area, and a close request sent as a window
 * manager would send it. The exception is WindowManagerAtoms, which holds its own connection open
 * for as long as the object lives, so the atoms it creates outlive the other calls' connections.
 * Screenshots are read back from a uniquely named temporary PNG file.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace oryn::test
{
namespace
{
    // This caps the colour set, so summarise never reports more than 512 distinct colours however
    // varied the area is.
    constexpr int maximumCountedColours = 512;
    constexpr int screenshotTimeoutMs = 20000;

    int logXError (Display*, XErrorEvent* event)
    {
        std::fprintf (stderr, "X error %d (request %d) ignored\n", (int) event->error_code, (int) event->request_code);
        // Returning 0 lets Xlib carry on after the error instead of ending the process.
        return 0;
    }

    /** One connection for the lifetime of a call. */
    struct Connection
    {
        // XOpenDisplay with nullptr uses the DISPLAY environment variable, and on failure display
        // stays nullptr, which every caller checks.
        Connection() : display (XOpenDisplay (nullptr)) {}
        ~Connection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }
        Connection (const Connection&) = delete;
        Connection& operator= (const Connection&) = delete;

        Display* display;
    };

    // Walks the tree depth-first with each parent before its children, and stops at the first
    // window for which visit returns true.
    bool visitWindows (Display* display, Window window, const std::function<bool (Window)>& visit)
    {
        if (visit (window))
            return true;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // The query fails for a window that has gone while being walked; that subtree is skipped
        // rather than ending the walk.
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;

        bool found = false;
        for (unsigned int i = 0; i < count && ! found; ++i)
            found = visitWindows (display, children[i], visit);

        if (children != nullptr)
            XFree (children);
        return found;
    }
} // namespace

bool XDisplay::isAvailable()
{
    const auto* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;

    // The handler goes in before the connection, so errors from this and later connections are
    // logged rather than fatal.
    tolerateErrors();
    const Connection connection;
    return connection.display != nullptr;
}

void XDisplay::tolerateErrors()
{
    // Xlib keeps one handler per process, shared with the framework and the hosted plug-in.
    XSetErrorHandler (logXError);
}

juce::Image XDisplay::screenshot()
{
    // A name of its own: two test programs on one machine would otherwise pick the same free
    // name and read each other's half-written image.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("oryn-screen-" + juce::Uuid().toString() + ".png");
    juce::ChildProcess import;
    // import is found on PATH; if it cannot be started, the result is an invalid image.
    if (! import.start (juce::StringArray{ "import", "-window", "root", file.getFullPathName() }))
        return {};
    (void) import.readAllProcessOutput();
    // A grab that takes more than 20 seconds or exits non-zero also gives an invalid image.
    if (! import.waitForProcessToFinish (screenshotTimeoutMs) || import.getExitCode() != 0)
        return {};

    auto image = juce::ImageFileFormat::loadFrom (file);
    (void) file.deleteFile();
    return image;
}

XDisplay::PixelSummary XDisplay::summarise (const juce::Image& image, juce::Rectangle<int> area)
{
    PixelSummary summary;
    // Clipping first keeps every pixel read inside the image, and an empty result returns all
    // zeros, so the division below never sees zero pixels.
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return summary;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::set<juce::uint32> colours;
    int black = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            // Alpha is forced to opaque, so two pixels count as one colour when their RGB values
            // match.
            const auto colour = pixels.getPixelColour (x, y).withAlpha ((juce::uint8) 255);
            if (colour == juce::Colours::black)
                ++black;
            if ((int) colours.size() < maximumCountedColours)
                colours.insert (colour.getARGB());
        }
    }

    summary.pixels = area.getWidth() * area.getHeight();
    summary.distinctColours = (int) colours.size();
    // For example, 300 black pixels in a 20 x 30 area give 0.5.
    summary.blackFraction = (double) black / summary.pixels;
    return summary;
}

unsigned long XDisplay::findMappedWindow (const juce::String& title)
{
    const Connection connection;
    if (connection.display == nullptr)
        return 0;

    Window found = 0;
    (void) visitWindows (connection.display,
                         DefaultRootWindow (connection.display),
                         [&] (Window window)
                         {
                             // Read as bytes: the framework stores the name as UTF-8, which
                             // XFetchName does not return.
                             XTextProperty name{};
                             // The name is read as raw bytes of length nitems and decoded as UTF-8
                             // before it is compared.
                             if (XGetWMName (connection.display, window, &name) == 0 || name.value == nullptr)
                                 return false;
                             const bool matches = title == juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
                             XFree (name.value);

                             XWindowAttributes attributes;
                             // A title match alone is not enough: only a window that is currently
                             // viewable is returned, and the first such window in walk order wins.
                             if (! matches || XGetWindowAttributes (connection.display, window, &attributes) == 0
                                 || attributes.map_state != IsViewable)
                                 return false;
                             found = window;
                             return true;
                         });
    return found;
}

juce::Rectangle<int> XDisplay::windowArea (unsigned long window)
{
    const Connection connection;
    XWindowAttributes attributes;
    if (connection.display == nullptr || window == 0 || XGetWindowAttributes (connection.display, window, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's origin to root coordinates gives its position on the screen,
    // however deeply it is nested under frames; the size comes from its own attributes.
    XTranslateCoordinates (connection.display, window, DefaultRootWindow (connection.display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

XDisplay::WindowManagerAtoms::WindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    connection = display;
    if (display == nullptr)
        return;
    // Passing False to XInternAtom creates any atom that does not exist yet.
    for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE" })
        (void) XInternAtom (display, name, False);
    // XSync waits until the server has created the atoms before the constructor returns.
    XSync (display, False);
}

XDisplay::WindowManagerAtoms::~WindowManagerAtoms()
{
    if (connection != nullptr)
        XCloseDisplay (static_cast<Display*> (connection));
}

bool XDisplay::requestClose (unsigned long window)
{
    const Connection connection;
    if (connection.display == nullptr || window == 0)
        return false;

    auto* display = connection.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    // With no event mask, the event goes to the client that created the window. True means only
    // that the server accepted the event, not that the window closed; XSync flushes the event
    // before the connection closes.
    const bool sent = XSendEvent (display, window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    return sent;
}
} // namespace oryn::test
