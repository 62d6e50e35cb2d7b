#pragma once
// A hook for timing the start from outside. With ZUVO_START_PROBE=1 in its
// environment the program writes one line to standard output once the first
// paint of its main window has ended:
//   first_frame_ns 123456789
// the time on CLOCK_MONOTONIC, the clock every process of the machine shares,
// so that the launcher subtracts the moment it started the process (which
// counts the dynamic loader too). A second later the program quits, leaving
// the launcher the time to see which helper processes the start left running.
// Unset, it does nothing.
namespace zuvo {

struct StartProbe {
    // Watches for the first frame when the environment asks for it.
    static void installIfAsked();
};

} // namespace zuvo
