#pragma once
// The row under the boards pane's header: the "Filter by" and "Sort by" menus
// and the grid and list buttons. When the row with the two labels does not fit
// the width, the labels are left out. The sort menu is disabled in Recent and
// in the Trash, whose order does not depend on it.
#include "ui/Style/TabFocusButton.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;

namespace zuvo {

class LibraryViewModel;
class MenuPicker;

// A 34 x 34 symbol button that switches the view mode; checked while its mode
// is current.
// Tab reaches it, Space, Return or Enter chooses its mode, and the accent
// ring shows it has the keyboard.
class LibraryViewModeButton : public TabFocusButton {
    Q_OBJECT

public:
    LibraryViewModeButton(const QString& symbol, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

class LibraryControls : public QWidget {
    Q_OBJECT

public:
    LibraryControls(LibraryViewModel& viewModel, QWidget* parent = nullptr);

    MenuPicker& filterPicker() const { return *filter_; }
    MenuPicker& sortPicker() const { return *sort_; }
    LibraryViewModeButton& gridButton() const { return *grid_; }
    LibraryViewModeButton& listButton() const { return *list_; }
    bool showsLabels() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void fitLabels();

    LibraryViewModel& viewModel_;
    QLabel* filterLabel_;
    QLabel* sortLabel_;
    MenuPicker* filter_;
    MenuPicker* sort_;
    LibraryViewModeButton* grid_;
    LibraryViewModeButton* list_;
};

} // namespace zuvo
