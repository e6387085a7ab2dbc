#pragma once

namespace oryn::test
{
/** Keeps Xlib from ending the test process on the harmless errors the framework provokes. */
void ignoreHarmlessXErrors();
} // namespace oryn::test
