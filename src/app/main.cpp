#include "ui/App/ZuvoApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zuvo"));
    QApplication::setOrganizationName(QStringLiteral("Zuvo"));
    zuvo::ZuvoApp zuvo;
    return zuvo.run();
}
