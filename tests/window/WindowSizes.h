#pragma once

#include "TestFolders.h"

namespace oryn::test
{
/** The editor sizes a host must see, worked out from the product's size policy. */
struct WindowSizes
{
    // No remembered size: the processor asks for 1050 x 900, the fixed ratio makes it 1050 x 457.
    static constexpr int firstWidth = 1050;
    static constexpr int firstHeight = 457;
    static constexpr double aspectRatio = 2.3;

    // 200 x 200 is the smallest size; at the fixed ratio that is 460 x 200.
    static constexpr int minimumWidth = 460;
    static constexpr int minimumHeight = 200;

    // The size the processor asks for before the editor applies any constraint: a view that
    // keeps it shows the framework's generic editor, not the product's own.
    static constexpr int unconstrainedWidth = 1050;
    static constexpr int unconstrainedHeight = 900;

    static bool isGenericEditorSize (int width, int height)
    {
        return width == unconstrainedWidth && height == unconstrainedHeight;
    }

    /** The plug-in remembers the last size a user or host gave its editor in the settings
        file; a test that expects the first size starts as a new user. Call it while no
        instance is loaded (the last one saves the file). */
    static void forgetRememberedSize()
    {
        (void) TestFolders::configHome().getChildFile ("Morvak/Oryn/Oryn.settings").deleteFile();
    }

    /** True when width / height is the fixed ratio within the rounding of one pixel. */
    static bool holdsAspectRatio (int width, int height)
    {
        if (width <= 0 || height <= 0)
            return false;
        return (double) width / (height + 1) <= aspectRatio && aspectRatio <= (double) width / (height - 1);
    }
};
} // namespace oryn::test
