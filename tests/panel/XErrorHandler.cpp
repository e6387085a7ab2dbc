#include "XErrorHandler.h"

#include <X11/Xlib.h>

namespace oryn::test
{
namespace
{
    // The framework asks the X server for atoms it may not know; those errors are harmless.
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void ignoreHarmlessXErrors()
{
    XSetErrorHandler (ignoreXError);
}
} // namespace oryn::test
