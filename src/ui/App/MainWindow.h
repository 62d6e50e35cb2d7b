#pragma once
// The application's main window.
#include <QMainWindow>

namespace zuvo {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace zuvo
