#pragma once
// Reads the system's fonts into Qt's font database on a thread of its own
// while the caller does other work: on a system with a couple of thousand
// fonts that takes tens of milliseconds, which the first text drawn would
// otherwise wait for on the main thread. Qt guards the database with a lock,
// so an early use of a font merely waits; the caller still waits for the
// reading before it builds windows, so that fonts are only ever loaded on the
// main thread meanwhile. Made after the QApplication.
#include <thread>

namespace zuvo {

class FontDatabaseWarmUp final {
public:
    FontDatabaseWarmUp();
    // Waits for the reading.
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

    // Waits for the reading; later calls return at once.
    void wait();

private:
    std::thread reading_;
};

} // namespace zuvo
