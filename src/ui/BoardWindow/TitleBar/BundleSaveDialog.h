#pragma once
// The save dialog of "Save a Copy…": proposes a path for the copy and returns
// the path chosen. A copy is a folder, so choosing the name of an existing
// ".zuvo" folder picks it as the target (the caller asks before replacing it)
// instead of opening it as the file dialog would with any other folder.
#include <QFileDialog>

namespace zuvo {

class BundleSaveDialog final : public QFileDialog {
    Q_OBJECT

public:
    BundleSaveDialog(QWidget* parent, const QString& proposed);

    void accept() override;
};

} // namespace zuvo
