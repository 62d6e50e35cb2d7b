#pragma once
// "About Zuvo": the application's name, the version it was built as and one
// line of what it is, in a small window-modal box with OK.
#include <QString>

class QMessageBox;
class QWidget;

namespace zuvo {

struct AboutBox {
    // The version of this build ("0.1.0").
    static QString version();
    // The box, deleted when closed; the caller opens it.
    static QMessageBox* make(QWidget* parent);
};

} // namespace zuvo
