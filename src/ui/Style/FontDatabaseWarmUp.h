#pragma once
// Reads the system's fonts into Qt's font database on a thread of its own
// while the caller does other work: on a system with a couple of thousand
// fonts that takes tens of milliseconds, which the first text drawn would
// otherwise wait for on the main thread. Qt guards the database with a lock,
// so an early use of a font merely waits; the caller still waits for the
// reading before it builds windows, so that no window's text waits on it.
//
// One reading per process. The program asks for it before its QApplication is
// made, and it then starts as soon as the application has its window-system
// platform, while the rest of the application is built (the web engine's
// OpenGL context alone takes tens of milliseconds); otherwise it starts when
// the first warm-up is made, after the QApplication.
//
// The reading goes on with the registering of the application's own fonts.
// It resolves no font: Qt keeps the faces it loads, and the font engines made
// of them, for each thread apart, so whatever face the reading loaded the main
// thread would load once more after waiting for it.

namespace zuvo {

class FontDatabaseWarmUp final {
public:
    // Before the QApplication: start the reading from within the
    // application's construction, once the platform's font database exists.
    // Only the X11, Wayland and offscreen platforms make that database with
    // the platform itself; on others the reading waits for the first warm-up.
    static void startWithApplication();

    // Starts the reading unless it has started.
    FontDatabaseWarmUp();
    // Waits for the reading.
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

    // Waits for the reading; later calls return at once.
    void wait();
};

} // namespace zuvo
