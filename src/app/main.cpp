#include "ui/App/ZuvoApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The Miro web views share their GL context with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zuvo"));
    QApplication::setOrganizationName(QStringLiteral("Zuvo"));
    zuvo::ZuvoApp zuvo;
    return zuvo.run();
}
