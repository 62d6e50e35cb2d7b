#pragma once
// LeakSanitizer reads a leak's stack at the program's end. A library unloaded
// by then (Mesa's GL driver, which the web engine loads on an X display for
// its shared GL context, and unloads with the display) has no name left, so
// that no suppression can name the leaks it keeps. Pinned when the
// application has started, every library loaded by then stays to the end and
// its leaks can be suppressed by library and function (lsan.supp).
namespace zuvo::test {

void pinLoadedLibraries();

} // namespace zuvo::test
