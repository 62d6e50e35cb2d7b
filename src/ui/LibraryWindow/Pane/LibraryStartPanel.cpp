/*
 * Shows a row of start tiles in a sideways scroll area on a rounded panel. The constructor builds
 * the tiles from a small table, wires each click to its action and watches the scroll area's
 * viewport. A resize of that viewport runs fitTiles, which measures the titles, gets a common
 * frame width from frameWidthFor and sets the least width of the tiles' holder. Wheel events on
 * the viewport pass through the same event filter, which turns vertical movement into sideways
 * scrolling.
 */
#include "ui/LibraryWindow/Pane/LibraryStartPanel.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zuvo {

namespace {
constexpr int frameHeight = 100;
// The gap and the padding are used by the row's layout and again in the sums of frameWidthFor and
// fitTiles; all three must agree or the fit is misjudged.
constexpr int tileGap = 16;
constexpr int rowPadding = 24;
} // namespace

LibraryStartTile::LibraryStartTile(const QString& symbol, const QColor& color, const QString& title, QWidget* parent)
    : TabFocusButton(parent), symbol_(symbol), color_(color)
{
    // The text has to be set before sizeHint() runs below, because the tile's width is measured
    // from it.
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize LibraryStartTile::sizeHint() const
{
    return {std::max(frameWidth_, titleWidth()), frameHeight + 8 + QFontMetrics(Typography::body().font).height()};
}

// The extra pixel gives the title a little room beyond its measured advance.
int LibraryStartTile::titleWidth() const { return QFontMetrics(Typography::body().font).horizontalAdvance(text()) + 1; }

void LibraryStartTile::setFrameWidth(int width)
{
    if (width == frameWidth_)
        return;
    frameWidth_ = width;
    // The size is fixed, so it has to be set again to follow the frame. The repaint is asked for
    // separately: where the title is wider than both frames, the tile's size does not change.
    setFixedSize(sizeHint());
    update();
}

void LibraryStartTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame starts at the left edge, so under a title wider than the frame it does not span
    // the tile.
    const QRect frame(0, 0, frameWidth_, frameHeight);
    fillRoundedRect(painter, frame, 12, libraryColor(PaletteColor::surface));
    strokeRoundedRectInside(painter, frame, 12, libraryColor(PaletteColor::border), 1);
    AppIcon::paint(painter, frame, symbol_, color_, 24);
    if (hasFocus())
        strokeRoundedRectInside(painter, frame, 12, libraryAccentColor(), 2);
    paintElidedText(painter, QRect(0, frameHeight + 8, width(), height() - frameHeight - 8), text(),
                    Typography::body().font, libraryColor(PaletteColor::ink));
}

LibraryStartPanel::LibraryStartPanel(LibraryViewModel& viewModel, std::function<void()> importBoard,
                                     std::function<void()> backUpFromMiro, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 24, 0, 24);
    stack->setSpacing(16);

    auto* heading = new QLabel(QStringLiteral("Start a board"), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(Typography::displayTitle2().font);
    heading->setContentsMargins(24, 0, 24, 0);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, libraryColor(PaletteColor::ink));
    heading->setPalette(palette);
    stack->addWidget(heading);

    // It has no parent yet; setWidget below hands it to the scroll area, which then owns it.
    auto* tiles = new QWidget;
    auto* tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(rowPadding, 0, rowPadding, 0);
    tileRow->setSpacing(tileGap);
    struct Tile {
        const char* title;
        const char* symbol;
        QColor color;
        std::function<void()> action;
    };
    // The first action keeps a reference to the view model, which must still exist when the tile
    // is clicked. The two callbacks are copied.
    const Tile definitions[] = {
        {"Blank board", "list-add", libraryColor(PaletteColor::ink), [&viewModel] { viewModel.createBoard(); }},
        {"Import board", "document-import", systemBlue(), importBoard},
        {"Back Up from Miro", "miro-backup", systemPurple(), backUpFromMiro},
    };
    for (const Tile& definition : definitions) {
        auto* tile = new LibraryStartTile(QString::fromLatin1(definition.symbol), definition.color,
                                          QString::fromLatin1(definition.title), tiles);
        // The table ends with the constructor, so the click handler keeps its own copy of the
        // action. An empty callback leaves a tile that does nothing.
        const auto action = definition.action;
        connect(tile, &QAbstractButton::clicked, this, [action] {
            if (action)
                action();
        });
        tileRow->addWidget(tile);
        tiles_.push_back(tile);
    }
    tileRow->addStretch(1);

    row_ = new QScrollArea(this);
    // The tiles take the keyboard; the row that holds them is no stop of its own.
    row_->setFocusPolicy(Qt::NoFocus);
    row_->setFrameShape(QFrame::NoFrame);
    row_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The holder is stretched to the viewport but not below its minimum width; fitTiles sets that
    // minimum, and it is what makes the row scroll.
    row_->setWidgetResizable(true);
    row_->setWidget(tiles);
    // setWidget turns the background on; the panel's own colour shows through.
    tiles->setAutoFillBackground(false);
    row_->viewport()->setAutoFillBackground(false);
    tileHolder_ = tiles;
    row_->setFixedHeight(tiles->sizeHint().height());
    stack->addWidget(row_);
    // Resize and wheel events of a scroll area arrive at its viewport, so the filter goes there
    // and not on the area itself.
    row_->viewport()->installEventFilter(this);
    fitTiles();
}

// Tries each width downwards from the widest and returns the narrowest untested. Titles of 80, 90
// and 130 in a row of 500: padding and gaps take 48 + 32 = 80, and three frames of 140 fill the
// other 420, so the result is 140. In a row of 400 nothing down to 97 fits, so it is 96, and the
// tiles then need 80 + 96 + 96 + 130 = 402.
int LibraryStartPanel::frameWidthFor(int rowWidth, const std::vector<int>& titleWidths)
{
    const auto rowFor = [&](int frame) {
        int total = 2 * rowPadding + tileGap * std::max(0, int(titleWidths.size()) - 1);
        for (const int title : titleWidths)
            total += std::max(frame, title);
        return total;
    };
    for (int frame = LibraryStartTile::widestFrame; frame > LibraryStartTile::narrowestFrame; --frame)
        if (rowFor(frame) <= rowWidth)
            return frame;
    return LibraryStartTile::narrowestFrame;
}

void LibraryStartPanel::fitTiles()
{
    std::vector<int> titles;
    for (const LibraryStartTile* tile : tiles_)
        titles.push_back(tile->titleWidth());
    const int frame = frameWidthFor(row_->viewport()->width(), titles);
    int needed = 2 * rowPadding + tileGap * std::max(0, int(tiles_.size()) - 1);
    for (LibraryStartTile* tile : tiles_) {
        tile->setFrameWidth(frame);
        // setFrameWidth fixes the tile's size at once, so width() is already the new one.
        needed += tile->width();
    }
    // Where even the narrowest frames do not fit, the row scrolls.
    tileHolder_->setMinimumWidth(needed);
}

bool LibraryStartPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Without a bar, a mouse with only a vertical wheel could never reach the
    // last tile: that wheel moves the row while it can move, then the pane.
    if (watched == row_->viewport() && event->type() == QEvent::Resize)
        fitTiles();
    // A resize handled above also leaves through here, so it is not swallowed.
    if (watched != row_->viewport() || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Sideways or slanted movement stays with the scroll area's own handling.
    if (wheel->angleDelta().x() != 0 || wheel->angleDelta().y() == 0)
        return false;
    // Pixel distances are used where the device reports them; otherwise one wheel notch of 120
    // angle units moves the row by 60 pixels.
    const int delta = wheel->pixelDelta().y() != 0 ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 2;
    QScrollBar* bar = row_->horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - delta);
    // The scroll bar clamps its value. At value 0, a move of 60 towards the start leaves it at 0,
    // so the event is not consumed and goes on.
    return bar->value() != before;
}

void LibraryStartPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, rect(), 12, libraryColor(PaletteColor::panel));
}

} // namespace zuvo
