/*
 * Lays out the fixed parts once in the constructor, then lets showLibrary fill in the title, the
 * count and the board rows, at the end of construction and again on four of the library's signals.
 * Clicks call the library or emit hideSidebarRequested and change no widget here themselves. The
 * board rows and their IDs sit in two vectors that share one index, so they are cleared and filled
 * together. The library is held by a QPointer, which turns null when it is destroyed, hence the
 * check before each later use.
 */
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/BoardWindow/Sidebar/SidebarRowButton.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/Style/PlainTextToolTip.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/BoardWindow/TitleBar/BoardIconPainter.h"
#include "ui/Style/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace zuvo {

namespace {

// The ink square with a light plus: a new board in this space.
class NewBoardButton final : public QToolButton {
public:
    explicit NewBoardButton(QWidget* parent) : QToolButton(parent)
    {
        setFixedSize(32, 32);
        // Neither a click nor Tab moves the keyboard here, so it stays on the row or field that
        // had it.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("New board in this space"));
        // The button has no text and its plus is only painted, so a screen reader needs this name.
        setAccessibleName(QStringLiteral("New board"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The base class paints nothing here, so this fade is the only sign that the button is
        // held down.
        painter.setOpacity(isDown() ? 0.75 : 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteQColor(PaletteColor::ink));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        AppIcon::paint(painter, QRectF(rect()), QStringLiteral("list-add"), paletteQColor(PaletteColor::surface), 18);
    }
};

QLabel* plainLabel(const QFont& font, PaletteColor color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Space titles come from outside this class: as plain text, angle brackets in one are shown
    // rather than read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, paletteQColor(color));
    label->setPalette(palette);
    return label;
}

} // namespace

BoardSidebarView::BoardSidebarView(LibraryViewModel& library, QWidget* parent) : QWidget(parent), library_(&library)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 0);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addStretch(1);
    search_ = PanelButtonStyle::makeButton(
        QStringLiteral("edit-find"), QStringLiteral("Search boards"),
        BoardWindowText::helpText(QStringLiteral("Search boards"), QKeySequence(Qt::CTRL | Qt::Key_F)), this);
    hide_ = PanelButtonStyle::makeButton(QStringLiteral("window-close"), QStringLiteral("Hide sidebar"),
                                         QStringLiteral("Hide sidebar"), this);
    top->addWidget(search_);
    top->addWidget(hide_);
    column->addLayout(top);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 0, 8, 0);
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    spaceTitle_ = plainLabel(Typography::displayTitle().font, PaletteColor::ink, this);
    count_ = plainLabel(Typography::caption().font, PaletteColor::inkSecondary, this);
    titles->addWidget(spaceTitle_);
    titles->addWidget(count_);
    newBoard_ = new NewBoardButton(this);
    header->addLayout(titles, 1);
    header->addWidget(newBoard_, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* navigation = new QVBoxLayout;
    navigation->setSpacing(2);
    const QColor ink = paletteQColor(PaletteColor::ink);
    overviewRow_ = new SidebarRowButton(AppIcon::icon(QStringLiteral("board-overview"), ink), QSize(17, 17),
                                        QStringLiteral("Overview"), Typography::body().font, false, this);
    recentRow_ = new SidebarRowButton(AppIcon::icon(QStringLiteral("document-open-recent"), ink), QSize(17, 17),
                                      QStringLiteral("Recent"), Typography::body().font, false, this);
    navigation->addWidget(overviewRow_);
    navigation->addWidget(recentRow_);
    column->addLayout(navigation);

    auto* scroll = new QScrollArea(this);
    // The rows take the keyboard; the area that scrolls them is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(2);
    // The stretch stays the last item and holds the rows at the top; showLibrary inserts rows in
    // front of it.
    listLayout_->addStretch(1);
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which switches the list's background fill on. With list and
    // viewport both unfilled, the surface colour from paintEvent shows behind the rows.
    list_->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    connect(search_, &QToolButton::clicked, this, [this] {
        if (!library_)
            return;
        // The board closes before the focus is requested, because the search field belongs to the
        // library and not to the open board.
        library_->closeBoard();
        library_->requestSearchFocus();
    });
    connect(hide_, &QToolButton::clicked, this, &BoardSidebarView::hideSidebarRequested);
    connect(newBoard_, &QToolButton::clicked, this, [this] {
        if (library_)
            library_->createBoardInOpenSpace();
    });
    connect(overviewRow_, &QAbstractButton::clicked, this, [this] { goToSection(false); });
    connect(recentRow_, &QAbstractButton::clicked, this, [this] { goToSection(true); });
    // The braced list needs one member pointer type, so a signal with different parameters has to
    // be connected separately.
    for (auto signal : {&LibraryViewModel::boardsChanged, &LibraryViewModel::spacesChanged,
                        &LibraryViewModel::missingChanged, &LibraryViewModel::openBoardIDChanged})
        connect(&library, signal, this, &BoardSidebarView::showLibrary);
    // The signals only report later changes, so the first fill is done by hand.
    showLibrary();
}

// Recent has a fixed target, while Overview asks the library which section the open board belongs
// to. If the library is already on the target section, there is no section to change and closing
// the board is enough.
void BoardSidebarView::goToSection(bool recent)
{
    if (!library_)
        return;
    const LibrarySection target = recent ? LibrarySection::recent() : library_->openBoardSection();
    if (library_->section() == target)
        library_->closeBoard();
    else
        library_->setSection(target);
}

// Rebuilds every row rather than updating it, since a row's icon, font and open state are fixed
// when it is constructed. The count is the number of siblings, the same boards that get rows
// below.
void BoardSidebarView::showLibrary()
{
    if (!library_)
        return;
    const std::vector<BoardEntry> siblings = library_->siblingBoards();
    spaceTitle_->setText(library_->openBoardSpaceTitle());
    count_->setText(BoardWindowText::boardCount(qint64(siblings.size())));

    // A row may be what was clicked: it is deleted from the event loop, and
    // leaves sight and the Tab order at once. The row with the keyboard is
    // found before any is hidden, since hiding it moves the keyboard on.
    std::optional<QUuid> focused;
    // The board's ID is kept instead of the row, because the row is about to be replaced by a new
    // one for the same board.
    for (std::size_t i = 0; i < boardRows_.size(); ++i)
        if (boardRows_[i]->hasFocus())
            focused = boardRowIDs_[i];
    for (SidebarRowButton* row : boardRows_) {
        row->hide();
        // Leaving the layout now, before the deferred deletion, frees the indexes from 0 up for
        // the new rows; only the stretch remains.
        listLayout_->removeWidget(row);
        row->deleteLater();
    }
    boardRows_.clear();
    boardRowIDs_.clear();
    const auto open = library_->openBoardID();
    // New widgets join the end of the window's Tab order: each row is put
    // back after the one above it, the first after Recent.
    QWidget* above = recentRow_;
    for (const BoardEntry& entry : siblings) {
        // With no board open, no row is marked.
        const bool isOpen = open && *open == entry.id;
        auto* row = new SidebarRowButton(
            BoardIconPainter::pixmap(entry.id, library_->missing().contains(entry.id), 16, 2.0), entry.title,
            isOpen ? Typography::headline().font : Typography::body().font, isOpen, list_);
        row->setToolTip(plainTextToolTip(entry.title));
        row->setAccessibleName(entry.title);
        // The handler captures its own copy: entry refers into siblings, which is gone by the time
        // the row is clicked.
        const QUuid id = entry.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (library_)
                library_->switchToBoard(id);
        });
        // The vector does not hold this row yet, so its size is the row's index: the third row
        // goes in at 2, after the first two and before the stretch.
        listLayout_->insertWidget(int(boardRows_.size()), row);
        // Shown now rather than from the event loop, so it can take the keyboard below.
        row->show();
        boardRows_.push_back(row);
        boardRowIDs_.push_back(entry.id);
        QWidget::setTabOrder(above, row);
        above = row;
    }
    // The keyboard stays on the row it was on, else on the open board's.
    if (focused) {
        SidebarRowButton* target = nullptr;
        // A row with the remembered ID wins wherever it stands; the open row counts only while
        // nothing has been found. With rows A (open), B and C and the keyboard on C, A is picked
        // first and then replaced by C. If C is gone, A keeps it, and if no row is open either,
        // the focus is not set.
        for (std::size_t i = 0; i < boardRows_.size(); ++i)
            if (boardRowIDs_[i] == *focused || (!target && boardRows_[i]->isOpen()))
                target = boardRows_[i];
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
}

void BoardSidebarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), paletteQColor(PaletteColor::surface));
}

} // namespace zuvo
