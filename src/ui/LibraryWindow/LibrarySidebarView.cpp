/*
 * Builds the sidebar column and keeps it in step with the view model. Gestures from the sections
 * list and the search field go to the view model, and its change signals come back through
 * refreshRows, refreshSearch and the dialog sync methods, which update the widgets. The view
 * itself holds the expanded flag and two pieces of focus state, focus_ and hidesFocusRing_, which
 * refreshRing combines into the ring on the list. The widgets must exist before the first refresh,
 * because the refresh methods use their pointers unchecked.
 */
#include "ui/LibraryWindow/LibrarySidebarView.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/BoardIDPayload.h"
#include "core/LibraryWindow/LibrarySidebarRows.h"
#include "core/Model/Settings/AppSettings.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {

// The header: the "Z" badge on mint and the two title lines.
class SidebarHeader : public QWidget {
public:
    explicit SidebarHeader(QWidget* parent) : QWidget(parent)
    {
        // The same height as the badge, which is painted from y 0 and would be cut off in a lower
        // header.
        setFixedHeight(32);
        setAccessibleName(QStringLiteral("On this computer, My library"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect badge(4, 0, 32, 32);
        fillRoundedRect(painter, badge, 8, systemMint());
        painter.setFont(Typography::bodySemibold().font);
        painter.setPen(Qt::black);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("Z"));
        const QFont& caption = Typography::caption().font;
        const QFont& headline = Typography::headline().font;
        const int captionHeight = QFontMetrics(caption).height();
        const int headlineHeight = QFontMetrics(headline).height();
        // Centres the two lines as one block: heights of 13 and 17 leave 2 of the 32 pixels, so
        // the caption starts at y 1.
        const int top = (height() - captionHeight - headlineHeight) / 2;
        // QRect::right() is the last pixel inside, here 35, so the 1 steps past the badge and the
        // 8 is the gap: the text starts at x 44.
        const int left = badge.right() + 1 + 8;
        const int width = this->width() - left - 4;
        paintElidedText(painter, QRect(left, top, width, captionHeight), QStringLiteral("On this computer"), caption,
                        libraryColor(PaletteColor::inkSecondary));
        paintElidedText(painter, QRect(left, top + captionHeight, width, headlineHeight), QStringLiteral("My library"),
                        headline, libraryColor(PaletteColor::ink));
    }
};

// The search row's rounded panel, with the accent border while the field has focus.
class SearchRow : public QWidget {
public:
    explicit SearchRow(QWidget* parent) : QWidget(parent) { setFixedHeight(34); }
    void setFocused(bool focused)
    {
        // eventFilter and the focus request can report the same state twice; only a real change
        // repaints.
        if (focused == focused_)
            return;
        focused_ = focused;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRoundedRect(painter, rect(), 8, libraryColor(PaletteColor::panel));
        // Drawn after the fill, which would otherwise cover the border.
        if (focused_)
            strokeRoundedRectInside(painter, rect(), 8, libraryAccentColor(), 2);
    }

private:
    bool focused_ = false;
};

} // namespace

LibrarySidebarView::LibrarySidebarView(LibraryViewModel& viewModel, QWidget* parent, const QString& sceneID,
                                       AppSettings* settings)
    : QWidget(parent), viewModel_(viewModel), sceneID_(sceneID), settings_(settings)
{
    // Without settings from the caller the view makes its own and owns them through ownSettings_.
    // The rest of the code uses only settings_, so settings passed in must outlive the view.
    if (!settings_) {
        ownSettings_ = std::make_unique<AppSettings>();
        settings_ = ownSettings_.get();
    }
    // Read before the first refreshRows, which builds the rows from this flag.
    spacesExpanded_ = settings_->spacesExpanded(sceneID_);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, libraryColor(PaletteColor::surface));
    setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the surface colour
    // set above would not show.
    setAutoFillBackground(true);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 0);
    stack->setSpacing(16);
    stack->addWidget(makeHeader());
    stack->addWidget(makeSearchRow());

    // The list reports gestures through these callbacks and not through signals. They capture
    // this, which holds because the list ends up inside the scroll area that this view owns.
    LibrarySectionsList::Handlers handlers;
    handlers.select = [this](const LibrarySection& section) { select(section); };
    handlers.step = [this](int delta) { step(delta); };
    handlers.toggleSpaces = [this] { toggleSpaces(); };
    handlers.newSpace = [this] { beginNewSpace(); };
    handlers.renameSpace = [this](const QUuid& id) { beginRenameSpace(id); };
    handlers.deleteSpace = [this](const QUuid& id) { beginDeleteSpace(id); };
    handlers.drop = [this](const QUuid& space, const QStringList& texts) { return dropBoards(space, texts); };
    // Created without a parent: adding it to the column's layout gives it to the column, and
    // setWidget gives the column to the scroll area.
    sections_ = new LibrarySectionsList(std::move(handlers));
    // eventFilter learns of the list's focus changes only through this.
    sections_->installEventFilter(this);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the keyboard on the list itself; eventFilter does not watch the scroll area, so focus
    // there would count as neither part.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(sections_);
    // Takes the spare height, so a short list stays at the top.
    columnLayout->addStretch(1);
    scroll_->setWidget(column);
    // Both fills are turned off so the sidebar's surface colour shows through. It has to come
    // after setWidget, which turns the column's fill on.
    scroll_->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    stack->addWidget(scroll_, 1);

    // The signals only report later changes, so the refresh calls below load the state the view
    // model already has.
    connectViewModel();
    refreshRows();
    refreshSearch();
    refreshRing();
}

// Defined here because ownSettings_ needs the complete AppSettings to delete it, and the header
// only declares that class.
LibrarySidebarView::~LibrarySidebarView() = default;

QWidget* LibrarySidebarView::makeHeader() { return new SidebarHeader(this); }

// Also sets searchRow_, search_ and clear_, which refreshSearch, setFocusPart and eventFilter rely
// on.
QWidget* LibrarySidebarView::makeSearchRow()
{
    auto* row = new SearchRow(this);
    searchRow_ = row;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    auto* icon = new QLabel(row);
    AppIcon::showOn(*icon, QStringLiteral("edit-find"), libraryColor(PaletteColor::ink), 16);
    layout->addWidget(icon);

    search_ = new QLineEdit(row);
    search_->setFrame(false);
    search_->setAccessibleName(QStringLiteral("Search boards"));
    search_->setPlaceholderText(QStringLiteral("Search by title"));
    search_->setFont(Typography::body().font);
    QPalette palette = search_->palette();
    // Lets the rounded panel painted by SearchRow show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, libraryColor(PaletteColor::ink));
    palette.setColor(QPalette::PlaceholderText, libraryColor(PaletteColor::inkSecondary));
    search_->setPalette(palette);
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { viewModel_.setSearch(text); });
    layout->addWidget(search_, 1);

    clear_ = new QToolButton(row);
    clear_->setAutoRaise(true);
    clear_->setIcon(AppIcon::icon(QStringLiteral("edit-clear"), libraryColor(PaletteColor::inkSecondary), 16));
    clear_->setToolTip(QStringLiteral("Clear Search"));
    clear_->setAccessibleName(QStringLiteral("Clear Search"));
    // A click on the button leaves the keyboard in the search field.
    clear_->setFocusPolicy(Qt::NoFocus);
    // Clears the view model and not the field; the field follows when searchChanged runs
    // refreshSearch.
    connect(clear_, &QToolButton::clicked, this, [this] { viewModel_.setSearch(QString()); });
    layout->addWidget(clear_);
    return row;
}

void LibrarySidebarView::connectViewModel()
{
    // The rows also carry the trash count, so a change of boards refreshes them as well as a
    // change of spaces or section.
    for (auto signal :
         {&LibraryViewModel::spacesChanged, &LibraryViewModel::boardsChanged, &LibraryViewModel::sectionChanged})
        connect(&viewModel_, signal, this, &LibrarySidebarView::refreshRows);
    connect(&viewModel_, &LibraryViewModel::searchChanged, this, &LibrarySidebarView::refreshSearch);
    // An open board disables and dims the search row, so this belongs to the search refresh too.
    connect(&viewModel_, &LibraryViewModel::openBoardIDChanged, this, &LibrarySidebarView::refreshSearch);
    connect(&viewModel_, &LibraryViewModel::searchFocusRequestsChanged, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        // In a window that is not active, setFocus sends no FocusIn yet, so the part is recorded
        // here at once. A FocusIn that does arrive finds it already set and changes nothing.
        setFocusPart(Focus::search);
    });
    connect(&viewModel_, &LibraryViewModel::isCreatingSpaceChanged, this, &LibrarySidebarView::syncCreateDialog);
    connect(&viewModel_, &LibraryViewModel::renamingSpaceChanged, this, &LibrarySidebarView::syncRenameDialog);
    connect(&viewModel_, &LibraryViewModel::pendingSpaceDeletionChanged, this, &LibrarySidebarView::syncDeleteDialog);
}

// Hands the list its whole state each time, so the order in which the view model's signals arrive
// does not matter.
void LibrarySidebarView::refreshRows()
{
    sections_->setRows(librarySidebarRows(viewModel_.spaces(), spacesExpanded_, viewModel_.trashCount()));
    sections_->setCurrent(viewModel_.section());
    sections_->setSpacesExpanded(spacesExpanded_);
}

void LibrarySidebarView::refreshSearch()
{
    // Ends the loop between field and view model: typing calls setSearch, and the refresh that
    // follows finds equal texts. Setting the text regardless would also move the cursor to the end
    // while the user types in the middle.
    if (search_->text() != viewModel_.search())
        search_->setText(viewModel_.search());
    // The raw text: a search of blanks still shows the button.
    clear_->setVisible(!viewModel_.search().isEmpty());
    const bool open = viewModel_.openBoardID().has_value();
    searchRow_->setEnabled(!open);
    if (open) {
        // setGraphicsEffect owns the effect and deletes the one it replaces, so repeated refreshes
        // with a board open do not pile effects up, and nullptr removes the last one.
        auto* dim = new QGraphicsOpacityEffect(searchRow_);
        dim->setOpacity(0.5);
        searchRow_->setGraphicsEffect(dim);
    } else {
        searchRow_->setGraphicsEffect(nullptr);
    }
}

void LibrarySidebarView::select(const LibrarySection& section)
{
    // Set before the focus moves, because the FocusIn below can already run refreshRing with this
    // value.
    hidesFocusRing_ = true;
    // Choosing the section that is already current goes back from an open board to that section.
    if (viewModel_.section() == section)
        viewModel_.closeBoard();
    else
        viewModel_.setSection(section);
    sections_->setFocus(Qt::MouseFocusReason);
    setFocusPart(Focus::sections);
    // setFocusPart returns early when the list already had the focus. After arrow keys have shown
    // the ring, this call is what hides it on a click.
    refreshRing();
}

// The keyboard counterpart of select: it shows the ring. The expanded flag goes along because this
// view, not the view model, keeps it.
void LibrarySidebarView::step(int delta)
{
    hidesFocusRing_ = false;
    viewModel_.stepSection(delta, spacesExpanded_);
    refreshRing();
}

void LibrarySidebarView::toggleSpaces()
{
    spacesExpanded_ = !spacesExpanded_;
    settings_->setSpacesExpanded(sceneID_, spacesExpanded_);
    // No view model signal reports this flag, so the rows are refreshed directly.
    refreshRows();
}

void LibrarySidebarView::beginNewSpace()
{
    // The draft is emptied first, so it is already in place when the change of the flag leads to
    // syncCreateDialog.
    viewModel_.setSpaceDraft(QString());
    viewModel_.setIsCreatingSpace(true);
}

void LibrarySidebarView::beginRenameSpace(const QUuid& id)
{
    // An id without a name gives an empty draft. As in beginNewSpace, the draft is set before the
    // change that leads to the dialog.
    viewModel_.setSpaceDraft(viewModel_.spaceName(id).value_or(QString()));
    viewModel_.setRenamingSpace(id);
}

// Only marks the space as pending, which leads to syncDeleteDialog; nothing is deleted here.
void LibrarySidebarView::beginDeleteSpace(const QUuid& id) { viewModel_.setPendingSpaceDeletion(id); }

bool LibrarySidebarView::dropBoards(const QUuid& space, const QStringList& texts)
{
    // A set, so a board named in several of the texts is moved once.
    const QSet<QUuid> ids = decodeBoardIDPayload(texts);
    if (ids.isEmpty())
        return false;
    viewModel_.move(ids, space);
    return true;
}

// The one place that changes focus_; an empty value means neither part has the keyboard.
void LibrarySidebarView::setFocusPart(std::optional<Focus> focus)
{
    if (focus == focus_)
        return;
    // Leaving the list re-arms the ring for the next time focus comes back.
    if (focus_ == Focus::sections)
        hidesFocusRing_ = false;
    focus_ = focus;
    // The cast holds because makeSearchRow is the only place that sets searchRow_, and it stores a
    // SearchRow.
    static_cast<SearchRow*>(searchRow_)->setFocused(focus_ == Focus::search);
    refreshRing();
}

// Needs both conditions: a new view has no ring, since focus_ starts empty and hidesFocusRing_
// starts true.
void LibrarySidebarView::refreshRing() { sections_->setShowsFocusRing(focus_ == Focus::sections && !hidesFocusRing_); }

// Installed on search_ and sections_ only, so a watched object that is not the field is the list.
bool LibrarySidebarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // The key is consumed, so Escape in the field does nothing beyond clearing the search.
            viewModel_.setSearch(QString());
            return true;
        }
        // Enter on the number pad carries KeypadModifier, which is masked out so it counts as
        // plain. Shift+Return does not, and goes on to the field.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            emit resultsRequested();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn)
        setFocusPart(watched == search_ ? Focus::search : Focus::sections);
    const auto reason = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason()
                                                          : Qt::OtherFocusReason;
    // A menu or another window taking the keyboard for a while is no leaving.
    if (event->type() == QEvent::FocusOut && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        // The widget that takes the focus is already known here.
        QWidget* next = QApplication::focusWidget();
        // From the field to the list this already records the list, and the FocusIn that follows
        // changes nothing. Any other widget, or none, leaves the value empty.
        setFocusPart(next == search_     ? std::optional(Focus::search)
                     : next == sections_ ? std::optional(Focus::sections)
                                         : std::nullopt);
    }
    // Focus events are only observed, so the field and the list still handle them.
    return QWidget::eventFilter(watched, event);
}

} // namespace zuvo
