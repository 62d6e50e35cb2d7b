/*
 * Prepares the process before QApplication exists, then hands control to ZuvoApp, whose result
 * becomes the exit code.
 */
#include "ui/App/ZuvoApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    zuvo::ZuvoApp::prepareProcess();
    QApplication app(argc, argv);
    zuvo::ZuvoApp zuvo;
    return zuvo.run();
}
