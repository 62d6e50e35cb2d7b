#pragma once
// The GL context that the web engine's views share with the application.
// Qt makes it while the QApplication is built when asked to at start, which
// costs a window system round trip and a driver load on every start; the
// library never draws with GL, so it is made only before the web side loads.
// Main thread.
namespace zuvo {

class SharedGLContext {
public:
    // Makes the shared context, once, and marks the application as sharing
    // its contexts, as the web engine expects of a process it starts in. It is
    // let go as the QApplication ends, before the window system connection.
    static void ensure();
};

} // namespace zuvo
