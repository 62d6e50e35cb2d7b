/*
 * Shows one board's icon and title between the navigation buttons and the board menu, and passes
 * the user's actions to the library view model. A new board id or a change signal from the library
 * runs showEntry, which refreshes the icon, tooltip and menu and ends in placeItems. placeItems
 * sets the margins, lets elideTitle fit the title into the room left, then resizes the panel and
 * emits panelResized if its size differs. Renaming runs in a window-modal dialog whose acceptance
 * calls commitRename. The library is held by a QPointer, so it is checked before use.
 */
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/BoardWindow/TitleBar/BoardIconPainter.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/DialogSizing.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/Style/PlainTextToolTip.h"
#include "ui/Style/ShownTextPrefix.h"
#include "ui/Style/Typography.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {

// Caps the title in pixels even where the panel has room to spare.
constexpr int maxTitleWidth = 320;

// The wordmark as a plain text button.
class WordmarkButton final : public QPushButton {
public:
    explicit WordmarkButton(QWidget* parent) : QPushButton(QStringLiteral("zuvo"), parent)
    {
        setFont(Typography::displayTitle().font);
        setFlat(true);
        // A click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The text is drawn centred, so the 4 extra pixels leave about 2 on each side.
        return {metrics.horizontalAdvance(text()) + 4, metrics.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        painter.setFont(font());
        painter.setPen(paletteQColor(PaletteColor::ink));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

// The board menu's label: an ellipsis turned upright, 28 by 36, no arrow.
class BoardMenuButton final : public QToolButton {
public:
    explicit BoardMenuButton(QWidget* parent) : QToolButton(parent)
    {
        setFixedSize(28, 36);
        setFocusPolicy(Qt::NoFocus);
        // The menu opens on the press itself, without a separate click action.
        setPopupMode(QToolButton::InstantPopup);
        setAccessibleName(QStringLiteral("Board menu"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The origin moves to the button's centre before the turn, so the icon rotates about its
        // own middle; the rectangle from -10 to 10 is centred on that point.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(90);
        AppIcon::paint(painter, QRectF(-10, -10, 20, 20), QStringLiteral("view-more"), paletteQColor(PaletteColor::ink),
                       20);
    }
};

} // namespace

BoardTitleBar::BoardTitleBar(LibraryViewModel& library, QUuid boardID, QWidget* parent)
    : FloatingPanel(parent), library_(&library), boardID_(boardID)
{
    row_ = new QHBoxLayout(this);
    row_->setSpacing(8);
    // The layout's margins carry the shadow margin and the bar's insets.
    setContentsMargins(0, 0, 0, 0);

    showSidebar_ = PanelButtonStyle::makeButton(QStringLiteral("sidebar"), QStringLiteral("Show sidebar"),
                                                QStringLiteral("Show sidebar"), this);
    connect(showSidebar_, &QToolButton::clicked, this, &BoardTitleBar::showSidebarRequested);

    back_ = new WordmarkButton(this);
    back_->setToolTip(
        BoardWindowText::helpText(QStringLiteral("Back to the library"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)));
    back_->setAccessibleName(QStringLiteral("Back to the library"));
    // The tooltip above names the same keys, so the two must be changed together. The shortcut
    // acts as a click and so closes the board through the connection below.
    back_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    connect(back_, &QPushButton::clicked, this, [this] {
        if (library_)
            library_->closeBoard();
    });

    icon_ = new QLabel(this);
    icon_->setFixedSize(16, 16);
    titleLabel_ = new QLabel(this);
    // Keeps markup in a title, such as "<b>", from being interpreted; it is shown as typed.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(Typography::body().font);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, paletteQColor(PaletteColor::ink));
    titleLabel_->setPalette(palette);

    menuButton_ = new BoardMenuButton(this);
    menu_ = new QMenu(menuButton_);
    const QColor ink = paletteQColor(PaletteColor::ink);
    menu_->addAction(AppIcon::icon(QStringLiteral("edit-rename"), ink, 16), QStringLiteral("Rename…"), this,
                     &BoardTitleBar::beginRename);
    menu_->addAction(AppIcon::icon(QStringLiteral("edit-duplicate"), ink, 16), QStringLiteral("Duplicate"), this,
                     [this] {
                         // boardID_ is read when the action runs, not when the menu is built, so
                         // after setBoardID the menu acts on the new board.
                         if (library_)
                             library_->duplicate({boardID_});
                     });
    starAction_ = menu_->addAction(AppIcon::icon(QStringLiteral("star"), ink, 16), QStringLiteral("Add Star"), this,
                                   [this] {
                                       if (library_)
                                           library_->toggleStar({boardID_});
                                   });
    menu_->addSeparator();
    menu_->addAction(AppIcon::icon(QStringLiteral("go-home"), ink, 16), QStringLiteral("Back to Library"), this,
                     [this] {
                         if (library_)
                             library_->closeBoard();
                     });
    // Brings the star item's text up to date just before the menu is seen.
    connect(menu_, &QMenu::aboutToShow, this, &BoardTitleBar::updateMenu);
    menuButton_->setMenu(menu_);

    row_->addWidget(showSidebar_);
    row_->addWidget(back_);
    row_->addWidget(icon_);
    row_->addWidget(titleLabel_);
    row_->addWidget(menuButton_);

    connect(&library, &LibraryViewModel::boardsChanged, this, &BoardTitleBar::showEntry);
    connect(&library, &LibraryViewModel::missingChanged, this, &BoardTitleBar::showEntry);
    // The signals report only later changes, so the first contents are loaded here.
    showEntry();
    placeItems();
}

void BoardTitleBar::setBoardID(const QUuid& id)
{
    if (id == boardID_)
        return;
    boardID_ = id;
    showEntry();
}

void BoardTitleBar::setSidebarHidden(bool hidden)
{
    if (hidden == sidebarHidden_)
        return;
    sidebarHidden_ = hidden;
    placeItems();
}

QString BoardTitleBar::title() const
{
    // A destroyed library counts as having no entry, so the fallback title covers both cases.
    const auto entry = library_ ? library_->board(boardID_) : std::nullopt;
    return entry ? entry->title : QStringLiteral("Board");
}

void BoardTitleBar::showEntry()
{
    icon_->setPixmap(BoardIconPainter::pixmap(boardID_, false, 16, devicePixelRatioF()));
    // The tooltip carries the title before it is shortened to fit the label.
    titleLabel_->setToolTip(plainTextToolTip(title()));
    updateMenu();
    placeItems();
}

void BoardTitleBar::setMaximumPanelWidth(int width)
{
    if (width == maximumPanelWidth_)
        return;
    maximumPanelWidth_ = width;
    placeItems();
}

// besideTitleWidth_ comes from the last elideTitle run, so the result changes when the sidebar
// button comes or goes. With 200 beside the title and a shortest title of 24, it is 224.
int BoardTitleBar::minimumPanelWidth() const { return besideTitleWidth_ + shortestTitleWidth(); }

int BoardTitleBar::shortestTitleWidth() const
{
    // A fixed sample is measured instead of the board's own title, so the minimum does not depend
    // on which board is open.
    return QFontMetrics(titleLabel_->font()).horizontalAdvance(QStringLiteral("Bo…"));
}

void BoardTitleBar::elideTitle()
{
    // What the panel takes beside the title: its insets, buttons, icon and spacing.
    titleLabel_->setText(QString());
    // Drops the layout's cached sizes, so that sizeHint() below measures the bar with an empty
    // title. Otherwise the old title's width could be counted as part of the controls.
    row_->invalidate();
    besideTitleWidth_ = sizeHint().width() - 2 * shadowMargin;
    // With 200 taken beside the title, a maximum of 600 gives min(320, 400) = 320 and one of 400
    // gives 200. A maximum of 210 leaves 10, which is raised to the shortest title width, so the
    // panel can then be wider than its maximum.
    const int room = std::max(shortestTitleWidth(), std::min(maxTitleWidth, maximumPanelWidth_ - besideTitleWidth_));
    const QFontMetrics metrics(titleLabel_->font());
    titleLabel_->setText(metrics.elidedText(shownTextPrefix(title(), metrics, room), Qt::ElideRight, room));
}

void BoardTitleBar::updateMenu()
{
    const auto entry = library_ ? library_->board(boardID_) : std::nullopt;
    // Without an entry the item reads "Add Star".
    starAction_->setText(entry && entry->isStarred ? QStringLiteral("Remove Star") : QStringLiteral("Add Star"));
}

void BoardTitleBar::placeItems()
{
    // The button's visibility and the margins must be settled before elideTitle, which measures
    // both to find the room for the title.
    showSidebar_->setVisible(sidebarHidden_);
    const int m = shadowMargin;
    // The left inset is 4 when the sidebar button comes first and 16 when the wordmark does.
    row_->setContentsMargins(m + (sidebarHidden_ ? 4 : 16), m, m + 4, m);
    elideTitle();
    row_->activate();
    const QRect panel = panelGeometry();
    const QSize hint(sizeHint().width() - 2 * m, barHeight);
    // The top left corner stays put, so the bar grows and shrinks at its right edge; its height is
    // fixed at barHeight.
    setPanelGeometry(QRect(panel.topLeft(), hint));
    if (hint != panel.size())
        emit panelResized();
}

void BoardTitleBar::beginRename()
{
    // An earlier dialog that still exists is discarded, so that one rename dialog remains. Its
    // deletion waits for the event loop, while the pointers below already move on to the new
    // dialog.
    if (renameDialog_)
        renameDialog_->deleteLater();
    auto* dialog = new QDialog(window());
    dialog->setWindowTitle(QStringLiteral("Rename Board"));
    dialog->setWindowModality(Qt::WindowModal);
    // Closing destroys the dialog together with its field, and the QPointers to them then become
    // null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QLabel(QStringLiteral("Rename Board"), dialog);
    heading->setFont(Typography::headline().font);
    renameField_ = new QLineEdit(dialog);
    renameField_->setPlaceholderText(QStringLiteral("Name"));
    renameField_->setText(title());
    // Typing at once replaces the whole old title.
    renameField_->selectAll();
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* rename = buttons->addButton(QStringLiteral("Rename"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    rename->setDefault(true);
    column->addWidget(heading);
    column->addWidget(renameField_);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Deletion on close is deferred, so the field can still be read when this signal arrives.
    connect(dialog, &QDialog::accepted, this, &BoardTitleBar::commitRename);
    fitDialogToTitle(*dialog);
    makeFixedSizeDialog(*dialog);
    renameDialog_ = dialog;
    // Returns at once; the outcome arrives through the accepted signal.
    dialog->open();
}

void BoardTitleBar::commitRename()
{
    // Does nothing once the library or the dialog's field is gone.
    if (!library_ || !renameField_)
        return;
    // The draft has to be stored first, because commitRename is given only the board's id and not
    // the new name.
    library_->setRenameDraft(renameField_->text());
    library_->commitRename(boardID_);
}

} // namespace zuvo
