#include "ui/App/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zuvo"));
    QApplication::setOrganizationName(QStringLiteral("Zuvo"));
    zuvo::MainWindow window;
    window.show();
    return QApplication::exec();
}
