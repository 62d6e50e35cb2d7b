/*
 * Paints the sidebar's rows in one widget and turns mouse, keyboard, menu and drop input into
 * calls to its handlers. Rows, current section and expansion are pushed in through the setters; a
 * click does not change them here, it only calls a handler. Painting, hit testing, tooltips and
 * drops all take their geometry from rowRect, disclosureRect and newSpaceRect, so what is drawn
 * and what reacts stay together. Two child buttons lie over the header's parts and are moved
 * whenever the rows or the size change.
 */
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"

#include "core/LibraryWindow/BoardIDPayload.h"
#include "core/LibraryWindow/LocaleText.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "core/LibraryWindow/LibraryWindowText.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsAccessible.h"
#include "ui/LibraryWindow/Sidebar/PaintedPartButton.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"
#include "ui/Style/PlainTextToolTip.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

namespace zuvo {

namespace {
constexpr int sectionHeight = 36;
constexpr int headerHeight = 28;
constexpr int dividerHeight = 17; // 8 above, the 1-pixel line, 8 below
// Lies between rows only; contentHeight takes off the one after the last row, and rowRect and
// contentHeight must count it alike.
constexpr int spacing = 2;
} // namespace

LibrarySectionsList::LibrarySectionsList(Handlers handlers, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers))
{
    // Once per process: the painted rows are the list's accessible children.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LibrarySectionsAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Sections"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The button starts with the same expansion state as the list; setSpacesExpanded keeps the two
    // in step afterwards.
    disclosure_ = new PaintedPartButton(QStringLiteral("Spaces"), QString(), this);
    disclosure_->setValue(spacesDisclosureValue(spacesExpanded_));
    disclosure_->setExpanded(spacesExpanded_);
    connect(disclosure_, &QAbstractButton::clicked, this, [this] { handlers_.toggleSpaces(); });
    newSpace_ = new PaintedPartButton(QStringLiteral("New Space"), QStringLiteral("New Space"), this);
    connect(newSpace_, &QAbstractButton::clicked, this, [this] { handlers_.newSpace(); });
    // There are no rows yet, so this hides both buttons until setRows brings a Spaces header.
    placeHeaderButtons();
}

QAbstractButton* LibrarySectionsList::disclosureButton() const { return disclosure_; }
QAbstractButton* LibrarySectionsList::newSpaceButton() const { return newSpace_; }

// Both buttons follow the disclosure's rectangle: without a Spaces header it is empty, and both
// are hidden.
void LibrarySectionsList::placeHeaderButtons()
{
    const QRect disclosure = disclosureRect();
    disclosure_->setGeometry(disclosure);
    newSpace_->setGeometry(newSpaceRect());
    disclosure_->setVisible(!disclosure.isEmpty());
    newSpace_->setVisible(!disclosure.isEmpty());
}

void LibrarySectionsList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHeaderButtons();
}

void LibrarySectionsList::setRows(std::vector<LibrarySidebarRow> rows)
{
    // Equal rows are dropped early, which keeps the accessible children already handed out and
    // avoids a new layout.
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    // Asking for the interface would create one, so it is done only while accessibility is in use.
    // The reset comes after rows_ is replaced, so children made from then on see the new rows.
    if (QAccessible::isActive())
        if (auto* accessible = dynamic_cast<LibrarySectionsAccessible*>(QAccessible::queryAccessibleInterface(this)))
            accessible->reset();
    setFixedHeight(contentHeight());
    // Needed besides resizeEvent, because new rows can move the header while the total height
    // stays the same.
    placeHeaderButtons();
    updateGeometry();
    update();
}

void LibrarySectionsList::setCurrent(const LibrarySection& section)
{
    // The section need not be among the rows; then no row is painted as selected and indexOf gives
    // -1.
    if (current_ == section)
        return;
    current_ = section;
    update();
}

void LibrarySectionsList::setSpacesExpanded(bool expanded)
{
    if (expanded == spacesExpanded_)
        return;
    // Only the chevron and the button's state change here. Showing or removing the space rows is
    // up to the caller, through setRows.
    spacesExpanded_ = expanded;
    disclosure_->setValue(spacesDisclosureValue(expanded));
    disclosure_->setExpanded(expanded);
    update();
}

void LibrarySectionsList::setShowsFocusRing(bool shows)
{
    if (shows == showsFocusRing_)
        return;
    showsFocusRing_ = shows;
    update();
}

int LibrarySectionsList::rowHeight(const LibrarySidebarRow& row) const
{
    switch (row.kind) {
    case LibrarySidebarRow::Kind::divider:
        return dividerHeight;
    case LibrarySidebarRow::Kind::spacesHeader:
        return headerHeight;
    case LibrarySidebarRow::Kind::section:
        break;
    }
    return sectionHeight;
}

// Rows of 36, 17 and 28 give 38 + 19 + 30 - 2 = 85. With no rows the sum would be -2, which the
// max turns into 0.
int LibrarySectionsList::contentHeight() const
{
    int height = 0;
    for (const auto& row : rows_)
        height += rowHeight(row) + spacing;
    return std::max(0, height - spacing);
}

QSize LibrarySectionsList::sizeHint() const { return {220, contentHeight()}; }
QSize LibrarySectionsList::minimumSizeHint() const { return {120, contentHeight()}; }

// Adds up the rows above. After rows of 36 and 17, row 2 starts at 38 + 19 = 57. An index out of
// range gives a null rectangle, which contains no point.
QRect LibrarySectionsList::rowRect(int index) const
{
    int y = 0;
    for (int i = 0; i < index && i < static_cast<int>(rows_.size()); ++i)
        y += rowHeight(rows_[static_cast<size_t>(i)]) + spacing;
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return {};
    return QRect(0, y, width(), rowHeight(rows_[static_cast<size_t>(index)]));
}

// The 2 pixels between rows belong to no row, so a point there gives -1, as does one below the
// last row.
int LibrarySectionsList::rowAt(const QPoint& point) const
{
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (rowRect(i).contains(point))
            return i;
    return -1;
}

int LibrarySectionsList::indexOf(const LibrarySection& section) const
{
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (rows_[static_cast<size_t>(i)].section == section)
            return i;
    return -1;
}

// The header's row without its last 36 pixels: 28 for the plus button and 8 between. In a list 220
// wide it covers x 0 to 183.
QRect LibrarySectionsList::disclosureRect() const
{
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (rows_[static_cast<size_t>(i)].kind == LibrarySidebarRow::Kind::spacesHeader)
            return rowRect(i).adjusted(0, 0, -(28 + 8), 0);
    return {};
}

QRect LibrarySectionsList::newSpaceRect() const
{
    const QRect disclosure = disclosureRect();
    // right() is the last pixel inside, hence the + 1. With the disclosure ending at 183 the
    // button starts at 192 and ends at 219, the list's edge.
    return QRect(disclosure.right() + 1 + 8, disclosure.top(), 28, 28);
}

// Gives a value for space rows only; isSpace() is tested before the section is dereferenced.
std::optional<QUuid> LibrarySectionsList::spaceAt(const QPoint& point) const
{
    const int index = rowAt(point);
    if (index < 0 || !rows_[static_cast<size_t>(index)].isSpace())
        return std::nullopt;
    return rows_[static_cast<size_t>(index)].section->spaceID();
}

// Painted from back to front: the selection, the drop wash over it, icon and texts, and the ring
// last so that nothing covers it.
void LibrarySectionsList::paintSectionRow(QPainter& painter, const LibrarySidebarRow& row, const QRect& rect) const
{
    // Without the first test, an empty current_ would equal the empty section of a row that has
    // none.
    const bool selected = current_ && row.section == current_;
    const bool dropTarget = dropTarget_ && row.isSpace() && row.section->spaceID() == *dropTarget_;
    if (selected)
        fillRoundedRect(painter, rect, 8, libraryColor(PaletteColor::selected));
    if (dropTarget) {
        QColor wash = libraryAccentColor();
        wash.setAlphaF(0.18);
        fillRoundedRect(painter, rect, 8, wash);
    }
    const QColor ink = libraryColor(PaletteColor::ink);
    const QRect inner = rect.adjusted(8, 0, -8, 0);
    const QRect icon(inner.left(), inner.top(), 20, inner.height());
    if (!row.symbol.isEmpty())
        AppIcon::paint(painter, icon, row.symbol, ink, 17);
    // In a row 220 wide, inner runs from 8 to 211 and the icon from 8 to 27, so the title starts
    // at 36 and is 211 - 27 - 8 = 176 wide, up to 211.
    QRect title(icon.right() + 1 + 8, inner.top(), inner.right() - icon.right() - 8, inner.height());
    // A count of 0 is not shown and the title keeps the full width. A count 20 pixels wide stands
    // at 192 to 211, and the title then ends at 184.
    if (row.count >= 1) {
        const QString count = groupedNumberText(row.count);
        const QFont& caption = Typography::caption().font;
        const int width = QFontMetrics(caption).horizontalAdvance(count);
        const QRect countRect(inner.right() - width + 1, inner.top(), width, inner.height());
        paintElidedText(painter, countRect, count, caption, libraryColor(PaletteColor::inkSecondary));
        title.setRight(countRect.left() - 8);
    }
    paintElidedText(painter, title, row.title, selected ? Typography::headline().font : Typography::body().font, ink);
    // The focus ring needs both selection and focus display; a drop target gets the same ring
    // without either.
    if ((selected && showsFocusRing_) || dropTarget)
        strokeRoundedRectInside(painter, rect, 8, libraryAccentColor(), 2);
}

void LibrarySectionsList::paintSpacesHeader(QPainter& painter, const QRect& rect) const
{
    const QColor ink = libraryColor(PaletteColor::ink);
    const QRect chevron(rect.left() + 8, rect.top(), 20, rect.height());
    painter.save();
    // Moving the origin to the chevron's centre and back makes it turn in place by a quarter. The
    // restore below keeps the title and the plus upright.
    painter.translate(chevron.center());
    if (spacesExpanded_)
        painter.rotate(90);
    painter.translate(-chevron.center());
    AppIcon::paint(painter, chevron, QStringLiteral("go-next"), ink, 14);
    painter.restore();
    // The title ends where the disclosure ends, so a long one is shortened before it reaches the
    // plus.
    const QRect title(chevron.right() + 1 + 8, rect.top(), disclosureRect().right() - chevron.right() - 8,
                      rect.height());
    paintElidedText(painter, title, QStringLiteral("Spaces"), Typography::bodySemibold().font, ink);
    const QRect plus = newSpaceRect();
    fillRoundedRect(painter, plus, 8, libraryColor(PaletteColor::panel));
    AppIcon::paint(painter, plus, QStringLiteral("list-add"), ink, 16);
}

void LibrarySectionsList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const auto& row = rows_[static_cast<size_t>(i)];
        const QRect rect = rowRect(i);
        switch (row.kind) {
        case LibrarySidebarRow::Kind::divider:
            painter.fillRect(QRect(rect.left(), rect.top() + 8, rect.width(), 1), libraryColor(PaletteColor::border));
            break;
        case LibrarySidebarRow::Kind::spacesHeader:
            paintSpacesHeader(painter, rect);
            break;
        case LibrarySidebarRow::Kind::section:
            paintSectionRow(painter, row, rect);
            break;
        }
    }
}

void LibrarySectionsList::mousePressEvent(QMouseEvent* event)
{
    // Other buttons select nothing; a right click gets its menu through contextMenuEvent and
    // leaves the selection alone.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (newSpaceRect().contains(point)) {
        handlers_.newSpace();
        return;
    }
    if (disclosureRect().contains(point)) {
        handlers_.toggleSpaces();
        return;
    }
    // A point between rows gives -1, and a row without a section has nothing to select, so both do
    // nothing.
    const int index = rowAt(point);
    if (index >= 0 && rows_[static_cast<size_t>(index)].section)
        handlers_.select(*rows_[static_cast<size_t>(index)].section);
}

void LibrarySectionsList::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the selected
    // row's and opens at it, wherever the pointer is.
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    // Stays -1 when nothing is current or its row is not in the list; the centre computed from
    // that below is not used, because the method returns first.
    const int keyboardRow = byKeyboard && current_ ? indexOf(*current_) : -1;
    const QPoint at = byKeyboard ? rowRect(keyboardRow).center() : event->pos();
    if (byKeyboard && keyboardRow < 0)
        return;
    // Only spaces have a menu, so for a row such as Home or Trash the method ends here.
    const auto space = spaceAt(at);
    if (!space)
        return;
    // popup() returns at once, so the menu has to outlive this method; it deletes itself when it
    // closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions keep the space's ID and not its row number, because the rows may change while
    // the menu is open and the number would then mean another space.
    const QUuid id = *space;
    connect(menu->addAction(QStringLiteral("Rename\u2026")), &QAction::triggered, this,
            [this, id] { handlers_.renameSpace(id); });
    QAction* remove = menu->addAction(QStringLiteral("Delete\u2026"));
    remove->setProperty("destructive", true);
    connect(remove, &QAction::triggered, this, [this, id] { handlers_.deleteSpace(id); });
    menu_ = menu;
    menu->popup(byKeyboard ? mapToGlobal(at) : event->globalPos());
}

// Up asks for a step of -1 and Down for 1; where a step leads, and what happens at either end, is
// left to the handler. Other keys go to QWidget, which passes them on to the parent.
void LibrarySectionsList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        handlers_.step(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Text is let in wherever it enters, because Qt sends move events only to a widget that accepted
// the enter event. Whether the row under the pointer takes it is decided in dragMoveEvent.
void LibrarySectionsList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only space rows take drops, and only of text.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void LibrarySectionsList::dragMoveEvent(QDragMoveEvent* event)
{
    // Only a space row takes a drop, and only of text that names a board.
    const auto space = spaceAt(event->position().toPoint());
    // Tested in order of cost: the text is decoded only over a space row and only when there is
    // text.
    const bool takes = space && event->mimeData()->hasText()
                       && !decodeBoardIDPayload({event->mimeData()->text()}).isEmpty();
    // Over a row that cannot take the drag, the earlier highlight is removed.
    setDropTarget(takes ? space : std::nullopt);
    if (takes)
        event->acceptProposedAction();
    else
        event->ignore();
}

void LibrarySectionsList::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(std::nullopt);
    QWidget::dragLeaveEvent(event);
}

void LibrarySectionsList::setDropTarget(std::optional<QUuid> space)
{
    // Move events come in quick succession, so the list is repainted only when the target really
    // changes.
    if (space == dropTarget_)
        return;
    dropTarget_ = space;
    update();
}

void LibrarySectionsList::dropEvent(QDropEvent* event)
{
    // Cleared first, so no highlight is left behind whichever way the method ends.
    setDropTarget(std::nullopt);
    const auto space = spaceAt(event->position().toPoint());
    // The handler is called only with a space and text at hand, and its answer counts: false means
    // that the drop is refused and the event ignored.
    if (!space || !event->mimeData()->hasText() || !handlers_.drop(*space, {event->mimeData()->text()})) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

bool LibrarySectionsList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (newSpaceRect().contains(help->pos()))
            tip = QStringLiteral("New Space");
        else if (const int index = rowAt(help->pos()); index >= 0 && rows_[static_cast<size_t>(index)].section)
            tip = plainTextToolTip(rows_[static_cast<size_t>(index)].title);
        // Over a place without a tip, one still showing from another row is taken away.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    // Everything else must reach QWidget, which calls the paint, mouse, key and drag handlers
    // above.
    return QWidget::event(event);
}

} // namespace zuvo
