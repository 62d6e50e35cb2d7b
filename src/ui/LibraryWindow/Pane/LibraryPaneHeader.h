#pragma once
// The boards pane's header: the section title and the section's buttons
// ("Empty Trash" in the Trash; "Import board", "Back Up from Miro" and "Create
// new" elsewhere), side by side when they fit the width, else the buttons on a
// row under the title that wraps where even it is too wide. Buttons keep their
// ideal width.
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace zuvo {

class LibraryViewModel;

class LibraryPaneHeader : public QWidget {
    Q_OBJECT

public:
    LibraryPaneHeader(LibraryViewModel& viewModel, std::function<void()> importBoard,
                      std::function<void()> backUpFromMiro, QWidget* parent = nullptr);

    QLabel& titleLabel() const { return *title_; }
    QPushButton& emptyTrashButton() const { return *emptyTrash_; }
    QPushButton& importButton() const { return *import_; }
    QPushButton& backUpButton() const { return *backUp_; }
    QPushButton& createButton() const { return *create_; }
    // Whether the buttons sit beside the title (the first layout).
    bool isSideBySide() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    std::vector<QPushButton*> shownButtons() const;
    int buttonsWidth() const;
    bool fitsSideBySide(int width) const;
    std::vector<QRect> stackedButtonPlaces(int width) const;
    void place(int width);

    LibraryViewModel& viewModel_;
    QLabel* title_;
    QPushButton* emptyTrash_;
    QPushButton* import_;
    QPushButton* backUp_;
    QPushButton* create_;
};

} // namespace zuvo
