#include "ui/App/MainWindow.h"

namespace zuvo {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zuvo"));
    setMinimumSize(720, 480);
    resize(1100, 720);
}

} // namespace zuvo
