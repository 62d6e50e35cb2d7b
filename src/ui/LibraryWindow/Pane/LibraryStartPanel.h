#pragma once
// The "Start a board" band at the top of Home: three large tiles for a blank
// board, an import and a backup from Miro. In a narrow pane the tiles' frames
// narrow (never below their titles' width) so that all three stay in view at
// the window's smallest size; narrower still, the row scrolls sideways
// (without a scroll bar), and a plain mouse wheel over the row moves it
// sideways until it reaches an end.
#include "ui/Style/TabFocusButton.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace zuvo {

class LibraryViewModel;

// One tile: the symbol in a rounded frame 100 high and 160 wide (narrower in a
// narrow pane), the title under it.
// Tab reaches it (a click leaves the focus where it was), Space, Return or
// Enter presses it, and its frame shows the accent ring while it has the keyboard.
class LibraryStartTile : public TabFocusButton {
    Q_OBJECT

public:
    LibraryStartTile(const QString& symbol, const QColor& color, const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    static constexpr int widestFrame = 160;
    static constexpr int narrowestFrame = 96;
    int frameWidth() const { return frameWidth_; }
    // The frame's width; the tile is as wide as the frame or its title, whichever is wider.
    void setFrameWidth(int width);
    int titleWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor color_;
    int frameWidth_ = widestFrame;
};

class LibraryStartPanel : public QWidget {
    Q_OBJECT

public:
    LibraryStartPanel(LibraryViewModel& viewModel, std::function<void()> importBoard,
                      std::function<void()> backUpFromMiro, QWidget* parent = nullptr);

    QScrollArea& tileRow() const { return *row_; }
    const std::vector<LibraryStartTile*>& tiles() const { return tiles_; }

    // The widest frame, up to the widest of all, with which tiles as wide as
    // the frame or their title (`titleWidths`), with their gaps and padding,
    // fit `rowWidth`; the narrowest frame where none fits.
    static int frameWidthFor(int rowWidth, const std::vector<int>& titleWidths);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTiles();

    QScrollArea* row_;
    QWidget* tileHolder_ = nullptr;
    std::vector<LibraryStartTile*> tiles_;
};

} // namespace zuvo
