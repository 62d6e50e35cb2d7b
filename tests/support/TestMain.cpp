// Test entry point: a QApplication exists for every test so that Qt types that
// need one (fonts, pixmaps, widgets, timers) work; the platform comes from
// QT_QPA_PLATFORM (offscreen unless the test runs under a real display).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
