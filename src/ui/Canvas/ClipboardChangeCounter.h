#pragma once
// The general clipboard's change count. Linux clipboards keep none, so the
// process counts QClipboard::dataChanged itself, from the first use on. The
// canvas records the count at an internal copy and compares it at paste time
// to tell whether anything was copied anywhere since. Main thread only.
namespace zuvo {

struct ClipboardChangeCounter {
    ClipboardChangeCounter() = delete;

    // The number of clipboard changes seen since counting began (never
    // negative; it wraps to 0 after the largest int). Starts counting on the
    // first call, which needs a QGuiApplication.
    static int changeCount();
};

} // namespace zuvo
