/*
 * Lets the user filter and tick the boards to back up, while the choices themselves stay in the
 * view model. A click or keystroke calls a setter there; the model's change signals lead to
 * refresh(), which writes the state back into the controls. The input signals connected here do
 * not fire when refresh() sets a value, so writing back starts no loop. The board area is a stack
 * of three pages whose order refresh() and boardAreaState() both rely on.
 */
#include "ui/Backup/BackupWizardPickView.h"

#include "ui/Backup/BackupLabels.h"
#include "ui/Backup/BoardPickDelegate.h"
#include "ui/Backup/BoardPickModel.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/Typography.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace zuvo {

using backup::plainLabel;

BackupWizardPickView::BackupWizardPickView(BackupWizardViewModel* viewModel, std::function<void()> chooseFolder,
                                           QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), chooseFolder_(std::move(chooseFolder))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(plainLabel(QStringLiteral("Pick what to back up"), Typography::displayTitle().font, this));
    QLabel* hint = plainLabel(QStringLiteral("Newest first. Boards you own or last edited are already ticked."),
                              Typography::body().font, this);
    backup::makeSecondary(*hint);
    layout->addWidget(hint);

    // The filter bar: scope picker at its natural size, then the search field.
    auto* filter = new QHBoxLayout;
    filter->setSpacing(8);
    // A button group is exclusive by default, so checking one scope unchecks the other. Each
    // button's id is its BoardScope value, which lets the click handler cast the id back and
    // refresh() find the button by scope.
    scope_ = new QButtonGroup(this);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    const std::pair<QString, BoardScope> scopes[] = {{QStringLiteral("My boards"), BoardScope::mine},
                                                     {QStringLiteral("All boards"), BoardScope::all}};
    for (const auto& [label, scope] : scopes) {
        auto* button = new QPushButton(label, this);
        button->setCheckable(true);
        button->setChecked(viewModel->scope() == scope);
        button->setAccessibleDescription(QStringLiteral("Show"));
        scope_->addButton(button, int(scope));
        segments->addWidget(button);
    }
    connect(scope_, &QButtonGroup::idClicked, this,
            [this](int id) { viewModel_->setScope(static_cast<BoardScope>(id)); });
    filter->addLayout(segments);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Search boards and spaces"));
    search_->setClearButtonEnabled(true);
    search_->setText(viewModel->search());
    // textEdited reports typing only, unlike textChanged, which would also fire for the setText()
    // in refresh().
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& s) { viewModel_->setSearch(s); });
    filter->addWidget(search_, 1);
    layout->addLayout(filter);

    area_ = new QStackedWidget(this);
    pickModel_ = new BoardPickModel(viewModel, this);
    tree_ = new QTreeView(area_);
    // The model is set before the header is configured: the sections 0 and 1 addressed below exist
    // only once the model has supplied its columns. The view does not own the model, so the
    // model's parent is this widget.
    tree_->setModel(pickModel_);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    // The view measures one row and uses its height for the others, which keeps long lists quick.
    // It holds only while the delegate gives every row the same height.
    tree_->setUniformRowHeights(true);
    // By default the last column stretches to fill the view, which would override the fixed date
    // width.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The date column holds at most ten characters: sized once, never by
    // measuring every row (a search over many boards would measure them all).
    tree_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree_->header()->resizeSection(
        1, QFontMetrics(Typography::caption().font).horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    // setItemDelegate() does not take ownership; the tree as parent is what deletes the delegate.
    tree_->setItemDelegate(new BoardPickDelegate(pickModel_, tree_));
    area_->addWidget(tree_);
    area_->addWidget(
        makePlaceholder(QStringLiteral("no-boards"), QStringLiteral("No boards found in this Miro account")));
    area_->addWidget(makePlaceholder(QStringLiteral("edit-find"), QStringLiteral("No matching boards")));
    layout->addWidget(area_, 1);

    auto* footer = new QHBoxLayout;
    footer_ = plainLabel(QString(), Typography::caption().font, this);
    footer->addWidget(footer_);
    untickAll_ = new QPushButton(QStringLiteral("Untick All"), this);
    OutlinedButtonStyle::apply(*untickAll_);
    // An empty set clears the ticks of boards hidden by the search or scope as well as those in
    // view.
    connect(untickAll_, &QPushButton::clicked, this, [this] { viewModel_->setTicked({}); });
    footer->addWidget(untickAll_);
    footer->addStretch(1);
    backUp_ = new QPushButton(QStringLiteral("Back Up\u2026"), this);
    FilledButtonStyle::apply(*backUp_);
    connect(backUp_, &QPushButton::clicked, this, [this] {
        if (chooseFolder_)
            chooseFolder_();
    });
    footer->addWidget(backUp_);
    layout->addLayout(footer);

    // All four signals go to one slot that rereads everything, so their order does not matter. The
    // first refresh() comes last because it touches nearly every control built above.
    for (auto signal : {&BackupWizardViewModel::boardsChanged, &BackupWizardViewModel::tickedChanged,
                        &BackupWizardViewModel::searchChanged, &BackupWizardViewModel::scopeChanged})
        connect(viewModel, signal, this, &BackupWizardPickView::refresh);
    refresh();
}

// Needs area_ to exist, as the page is made its child. The equal stretches above and below keep
// the symbol and title in the middle; the caller adds the page to the stack.
QWidget* BackupWizardPickView::makePlaceholder(const QString& symbol, const QString& title)
{
    auto* box = new QWidget(area_);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(backup::symbolLabel(symbol, 40, box), 0, Qt::AlignHCenter);
    column->addWidget(plainLabel(title, Typography::displayTitle2().font, box), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QString BackupWizardPickView::boardAreaState() const
{
    switch (area_->currentIndex()) {
    case 1:
        return QStringLiteral("empty");
    case 2:
        return QStringLiteral("noMatch");
    default:
        return QStringLiteral("boards");
    }
}

void BackupWizardPickView::refresh()
{
    const bool none = viewModel_->boards().empty();
    // Page 1 means the account has no boards, page 2 that it has some but the filter leaves no
    // space to show, page 0 the list. With 12 boards and a search that matches none, spaceCount()
    // is 0 and page 2 appears.
    area_->setCurrentIndex(none ? 1 : pickModel_->spaceCount() == 0 ? 2 : 0);
    const bool anyTicked = !viewModel_->ticked().empty();
    footer_->setText(QString::number(viewModel_->ticked().size()) + QStringLiteral(" of ")
                     + QString::number(viewModel_->boards().size()) + QStringLiteral(" boards ticked"));
    untickAll_->setEnabled(anyTicked);
    backUp_->setEnabled(anyTicked);
    if (QAbstractButton* button = scope_->button(int(viewModel_->scope())))
        button->setChecked(true);
    // Setting the text moves the cursor to the end, so it is skipped when the field already
    // agrees; otherwise typing in the middle of a word would lose its place.
    if (search_->text() != viewModel_->search())
        search_->setText(viewModel_->search());
}

} // namespace zuvo
