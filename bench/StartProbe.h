#pragma once
// The child side of the start-up benchmark: zuvo-bench started again with
// "--start-probe app" (the application, as the real program starts it),
// "--start-probe bare" (a bare QMainWindow) or "--start-probe text" (the bare
// window with one line of text in the body face) makes its QApplication, shows
// the window and prints the milliseconds from before the QApplication to the end
// of the window's first paint, then, half a second later, the number of web
// engine processes it has started:
//   start_ms 123.456
//   webengine 0

// The process's exit status.
int runStartProbe(int argc, char** argv);

// Whether the arguments ask for the probe.
bool isStartProbe(int argc, char** argv);
