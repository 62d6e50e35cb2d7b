#include "ui/App/ZuvoApp.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Chromium refuses to start its sandbox for the superuser and ends the
    // whole process when a web view first starts; as root the Miro web views
    // run unsandboxed instead, so the library and its boards stay usable.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The Miro web views share their GL context with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zuvo"));
    QApplication::setOrganizationName(QStringLiteral("Zuvo"));
    zuvo::ZuvoApp zuvo;
    return zuvo.run();
}
