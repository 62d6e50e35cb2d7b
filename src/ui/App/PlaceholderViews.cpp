/*
 * Shows the sibling boards in a list and the open board on a canvas, both driven by signals of the
 * view models. Activating a row switches boards; the sidebar refills on boardsChanged, while the
 * editor copies the viewer's state into its host on stateChanged and then updates the canvas from
 * it.
 */
#include "ui/App/PlaceholderViews.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/BoardWindow/CanvasController.h"
#include "core/Library/LibraryViewModel.h"
#include "ui/Canvas/BoardCanvasHost.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {

constexpr int idRole = Qt::UserRole;

void fillWithBoards(QListWidget& list, const std::vector<BoardEntry>& boards)
{
    list.clear();
    for (const BoardEntry& entry : boards) {
        // Given the list as parent, the item appends itself and belongs to the list, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(entry.title, &list); // item text is never read as markup
        item->setData(idRole, entry.id);
    }
}

QUuid idOf(const QListWidgetItem* item)
{
    return item ? item->data(idRole).toUuid() : QUuid();
}

} // namespace

PlaceholderBoardSidebar::PlaceholderBoardSidebar(LibraryViewModel& library, QWidget* parent)
    : QWidget(parent), library_(library)
{
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    layout->addWidget(list_);
    connect(&library, &LibraryViewModel::boardsChanged, this, &PlaceholderBoardSidebar::refresh);
    // The id is read out by value before the switch starts, so the call does not depend on the
    // item, which a refill deletes.
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { library_.switchToBoard(idOf(item)); });
    refresh();
}

void PlaceholderBoardSidebar::refresh()
{
    fillWithBoards(*list_, library_.siblingBoards());
}

PlaceholderBoardEditor::PlaceholderBoardEditor(LibraryViewModel& library, QWidget* parent)
    : QWidget(parent)
    , library_(library)
    , controller_(std::make_unique<CanvasController>())
    , formatState_(std::make_unique<TextFormatState>())
    , host_(std::make_unique<BoardCanvasHost>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* back = new QPushButton(QStringLiteral("zuvo"), this);
    back->setToolTip(QStringLiteral("Back to the library (Ctrl+[)"));
    back->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QPushButton::clicked, &library, &LibraryViewModel::closeBoard);
    layout->addWidget(back, 0, Qt::AlignLeft);

    host_->controller = controller_.get();
    host_->formatState = formatState_.get();
    canvas_ = host_->makeView(this);
    layout->addWidget(canvas_, 1);
    connect(&library.viewer(), &BoardViewerViewModel::stateChanged, this, &PlaceholderBoardEditor::refresh);
    // Comes after makeView() because refresh() dereferences canvas_; it shows the state already
    // there, as the signal tells just of later changes.
    refresh();
    canvas_->setFocus();
}

PlaceholderBoardEditor::~PlaceholderBoardEditor()
{
    // Left to the QWidget destructor, this child would be deleted after the unique_ptr members are
    // gone.
    delete canvas_; // before the controller and format state it refers to
}

void PlaceholderBoardEditor::refresh()
{
    const auto& state = library_.viewer().state();
    host_->document = state.isLoaded() ? state.document : nullptr;
    // A loaded board with a paste model takes its assets from that model; otherwise, even when
    // loaded, state.assets is used.
    host_->assets = state.isLoaded() && state.pasteModel ? state.pasteModel->assets() : state.assets;
    host_->miroPaste = state.isLoaded() ? state.pasteModel : nullptr;
    host_->update(*canvas_);
}

} // namespace zuvo
