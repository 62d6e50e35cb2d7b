// Test entry point. Widget tests get a QApplication so that Qt types that need
// one (fonts, pixmaps, widgets, timers) work, with the platform from
// QT_QPA_PLATFORM (offscreen unless the test runs under a real display); core
// tests get a QCoreApplication, so nothing below the widgets leans on a GUI.
#ifdef ZUVO_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>

#ifdef ZUVO_PIN_LIBRARIES
#include "support/sanitizers/PinnedLibraries.h"
#endif

namespace {

// Tests compare English texts and system messages, so they run in the C.UTF-8
// locale whatever the machine's: Qt, ICU and the C library all read it from
// the environment, and child processes the tests start inherit it.
void pinLocale()
{
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");
}

} // namespace

int main(int argc, char** argv)
{
    pinLocale();
#ifdef ZUVO_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef ZUVO_PIN_LIBRARIES
    zuvo::test::pinLoadedLibraries(); // the GL driver the start loaded, for LeakSanitizer's report
#endif
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Objects a test let go with deleteLater() outside any event loop (a
    // network manager, whose destructor stops its thread) go now: a thread
    // of theirs left running would meet the exit's teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
