/*
 * Stacks four pages and shows the one that fits the overview model's content: a blank page, the
 * table, the kanban view or a shared empty state. Changes of mode, rows or columns all lead to
 * showContent(), which chooses the page afresh. The blank page is an internal detail that
 * currentPage() reports as null, and keyboardTarget() builds on that answer.
 */
#include "ui/BoardWindow/Overview/BoardOverviewView.h"

#include "core/BoardWindow/Overview/BoardOverviewContent.h"
#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "ui/BoardWindow/Overview/BoardOverviewAccessible.h"
#include "ui/BoardWindow/Overview/BoardKanbanView.h"
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"
#include "ui/BoardWindow/Overview/BoardTableView.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/Typography.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zuvo {

BoardOverviewView::BoardOverviewView(BoardOverviewViewModel& model, Reveal onReveal, QWidget* parent)
    : QWidget(parent), model_(&model)
{
    // Once per process: the overview holds only its shown page for a reader.
    static const bool factoryInstalled = [] {
        // The static's initialiser runs on the first construction only, so further overviews do
        // not install the factory again.
        QAccessible::installFactory(&BoardOverviewAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    pages_ = new QStackedLayout(this);
    // A stacked layout that has pages keeps one of them current, so canvas mode needs a blank page
    // to switch to.
    none_ = new QWidget(this);
    // The callback is copied into both pages. Moving it here would leave the kanban view with an
    // empty one.
    table_ = new BoardTableView(model, onReveal, this);
    kanban_ = new BoardKanbanView(model, onReveal, this);

    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty_);
    icon->setPixmap(AppIcon::pixmap(BoardOverviewContents::emptySymbol(), paletteQColor(PaletteColor::inkSecondary), 40,
                                    devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    emptyTitle_ = new QLabel(empty_);
    emptyTitle_->setTextFormat(Qt::PlainText);
    emptyTitle_->setFont(Typography::displayTitle2().font);
    emptyTitle_->setAlignment(Qt::AlignCenter);
    showCanvas_ = new QPushButton(BoardOverviewContents::showCanvasTitle(), empty_);
    OutlinedButtonStyle::apply(*showCanvas_);
    emptyColumn->addWidget(icon);
    emptyColumn->addWidget(emptyTitle_);
    emptyColumn->addSpacing(8);
    emptyColumn->addWidget(showCanvas_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    connect(showCanvas_, &QPushButton::clicked, this, [this] {
        if (model_)
            BoardOverviewContents::showCanvas(*model_);
    });

    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* page : {none_, static_cast<QWidget*>(table_), static_cast<QWidget*>(kanban_), empty_})
        pages_->addWidget(page);

    // Rows and columns matter as well as the mode, because a list that empties or fills swaps its
    // page with the empty state.
    connect(&model, &BoardOverviewViewModel::modeChanged, this, &BoardOverviewView::showContent);
    connect(&model, &BoardOverviewViewModel::rowsChanged, this, &BoardOverviewView::showContent);
    connect(&model, &BoardOverviewViewModel::columnsChanged, this, &BoardOverviewView::showContent);
    showContent();
}

QWidget* BoardOverviewView::currentPage() const
{
    QWidget* page = pages_->currentWidget();
    return page == none_ ? nullptr : page;
}

QWidget* BoardOverviewView::keyboardTarget() const
{
    QWidget* page = currentPage();
    // The kanban page is only a container for the picker and the canvas, so focus goes to the
    // canvas that holds the cards.
    if (page == kanban_)
        return kanban_->board();
    if (page == empty_)
        return showCanvas_;
    return page;
}

void BoardOverviewView::showContent()
{
    // With the model gone, the last page simply stays up.
    if (!model_)
        return;
    const BoardOverviewContent content = BoardOverviewContents::content(*model_);
    switch (content) {
    case BoardOverviewContent::none:
        pages_->setCurrentWidget(none_);
        break;
    case BoardOverviewContent::table:
        pages_->setCurrentWidget(table_);
        break;
    case BoardOverviewContent::kanban:
        pages_->setCurrentWidget(kanban_);
        break;
    case BoardOverviewContent::emptyTable:
    // Both empty cases share one page. The title is set before the switch, so the page never
    // appears with the other case's wording.
    case BoardOverviewContent::emptyKanban:
        emptyTitle_->setText(BoardOverviewContents::emptyTitle(content));
        pages_->setCurrentWidget(empty_);
        break;
    }
}

void BoardOverviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), paletteQColor(PaletteColor::surface));
}

} // namespace zuvo
