#pragma once
// The "Start a board" band at the top of Home: three large tiles for a blank
// board, an import and a backup from Miro, in a row that scrolls sideways
// (without a scroll bar) when the pane is narrower than the tiles; a plain
// mouse wheel over the row moves it sideways until it reaches an end.
#include "ui/Style/TabFocusButton.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace zuvo {

class LibraryViewModel;

// One tile: the symbol in a 160 x 100 rounded frame, the title under it.
// Tab reaches it (a click leaves the focus where it was), Space, Return or
// Enter presses it, and its frame shows the accent ring while it has the keyboard.
class LibraryStartTile : public TabFocusButton {
    Q_OBJECT

public:
    LibraryStartTile(const QString& symbol, const QColor& color, const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor color_;
};

class LibraryStartPanel : public QWidget {
    Q_OBJECT

public:
    LibraryStartPanel(LibraryViewModel& viewModel, std::function<void()> importBoard,
                      std::function<void()> backUpFromMiro, QWidget* parent = nullptr);

    QScrollArea& tileRow() const { return *row_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* row_;
};

} // namespace zuvo
