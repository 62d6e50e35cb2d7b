// Where the floating parts of the editor go: the canvas, overview and status
// fill the view; the bars float at fixed insets; the view switcher and the
// bottom bar take the first of their layouts that fits the width.
#include "ui/BoardWindow/Editor/BoardEditorView.h"

#include "ui/BoardWindow/Find/BoardFindBar.h"
#include "ui/BoardWindow/Overview/BoardOverviewView.h"
#include "ui/BoardWindow/Overview/BoardViewSwitcher.h"
#include "ui/Style/FloatingPanel.h"
#include "ui/BoardWindow/TitleBar/BoardShareBar.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/BoardWindow/Tools/CanvasToolRail.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>

namespace zuvo {

namespace {

constexpr int edgeInset = 8;
constexpr int topRowSpacing = 4;
constexpr int bottomSpacing = 8;

} // namespace

void BoardEditorView::layoutOverlays()
{
    // Placing a bar can resize it, which asks for another pass: one at a time.
    if (isLayingOut_)
        return;
    const QScopedValueRollback<bool> layingOut(isLayingOut_, true);
    const int topInset = topRowInset();
    const int overlayTop = sidebarHidden_ ? 84 : 60;
    if (canvas_) {
        canvas_->setGeometry(rect());
        canvas_->setFitInsets(fitInsets());
    }
    status_->setGeometry(rect());
    if (overview_) {
        overview_->setGeometry(rect());
        overview_->setContentsMargins(0, overlayTop, 0, 0);
    }
    if (titleBar_) {
        // The title gives way, so that the share bar at its widest and the
        // compact switcher keep their room beside it.
        const int switcherRoom = switcher_ ? switcher_->panelSizeFor(true).width() + 4 * topRowSpacing : 0;
        if (shareBar_) {
            // Where even the shortest title leaves no room for the status's
            // text, the status shows its dot alone.
            shareBar_->setCompactStatus(false);
            const int needed = edgeInset + titleBar_->minimumPanelWidth() + switcherRoom + shareBarRoom();
            shareBar_->setCompactStatus(needed > width());
        }
        titleBar_->setMaximumPanelWidth(width() - 2 * edgeInset - shareBarRoom() - switcherRoom);
        const QSize size = titleBar_->panelGeometry().size();
        titleBar_->setPanelGeometry(QRect(QPoint(edgeInset, topInset), size));
    }
    if (shareBar_) {
        const QSize size = shareBar_->panelSizeHint();
        shareBar_->setPanelGeometry(QRect(QPoint(width() - edgeInset - size.width(), topInset), size));
    }
    layoutTopRow(topInset);
    if (toolRail_) {
        // Centred on the leading edge, but never up into the top row in a low window.
        const QSize size = toolRail_->size();
        const int belowTopRow = topInset + BoardTitleBar::barHeight + edgeInset - FloatingPanel::shadowMargin;
        toolRail_->move(edgeInset - FloatingPanel::shadowMargin, std::max(belowTopRow, (height() - size.height()) / 2));
    }
    if (findBar_)
        layoutFindBar(overlayTop);
    layoutBottomBar();

    // Stacking: canvas, status and overview below the floating bars.
    if (canvas_)
        canvas_->lower();
    for (QWidget* part :
         {static_cast<QWidget*>(switcher_), static_cast<QWidget*>(titleBar_), static_cast<QWidget*>(shareBar_),
          static_cast<QWidget*>(toolRail_), static_cast<QWidget*>(findBar_), static_cast<QWidget*>(zoomBar_),
          static_cast<QWidget*>(formatPanel_), static_cast<QWidget*>(pasteBanner_)})
        if (part)
            part->raise();
    if (toolRail_ && toolRail_->showsShapes())
        toolRail_->shapePicker()->raise();
}

void BoardEditorView::layoutFindBar(int top)
{
    // Centred, but clear of the tool rail where the two share a height: in a
    // narrow window the bar starts beside the rail and gives up some of its
    // field's width.
    int left = edgeInset;
    const int height = findBar_->panelSizeHint().height();
    if (toolRail_ && !toolRail_->isHidden()) {
        const QRect rail = toolRail_->geometry().marginsRemoved(
            QMargins(FloatingPanel::shadowMargin, FloatingPanel::shadowMargin, FloatingPanel::shadowMargin,
                     FloatingPanel::shadowMargin));
        if (rail.top() < top + height)
            left = rail.right() + 1 + edgeInset;
    }
    const int barWidth = findBar_->fitPanelWidth(width() - edgeInset - left);
    const QSize size(barWidth, findBar_->panelSizeHint().height());
    findBar_->setPanelGeometry(QRect(QPoint(std::max(left, (width() - size.width()) / 2), top), size));
}

void BoardEditorView::layoutTopRow(int topInset)
{
    if (!switcher_)
        return;
    // Invisible copies of the two bars keep the switcher centred between them;
    // the share bar's is as wide as the bar with its widest save status, so
    // the switcher stays where it is when the status comes and goes.
    const int leading = titleBar_ ? edgeInset + titleBar_->panelGeometry().width() : 0;
    const int trailing = shareBarRoom();
    const int room = width() - leading - trailing - 4 * topRowSpacing;
    const bool compact = switcher_->panelSizeFor(false).width() > room;
    switcher_->setCompact(compact);
    const QSize size = switcher_->panelSizeFor(compact);
    const int free = std::max(0, room - size.width());
    const int x = leading + 2 * topRowSpacing + free / 2;
    switcher_->setPanelGeometry(QRect(QPoint(x, topInset), size));
}

int BoardEditorView::shareBarRoom() const { return shareBar_ ? edgeInset + shareBar_->widestPanelWidth() : 0; }

int BoardEditorView::topRowInset() const { return sidebarHidden_ ? 32 : 8; }

QMargins BoardEditorView::fitInsets() const
{
    // The board fits between the bars that float over the canvas: below the
    // top row, beside the tool rail, above the bottom bar.
    const int top = topRowInset() + BoardTitleBar::barHeight;
    const int left = toolRail_ ? edgeInset + toolRail_->width() - 2 * FloatingPanel::shadowMargin : 0;
    const int bottom = edgeInset + zoomBar_->panelSizeHint().height();
    return QMargins(left, top, 0, bottom);
}

void BoardEditorView::layoutBottomBar()
{
    const QSize zoom = zoomBar_->panelSizeHint();
    const bool hasFormat = !formatPanel_->isHidden();
    const bool hasBanner = pasteBanner_ && !pasteBanner_->isHidden() && pasteBanner_->sizeHint().isValid();
    const QSize format = hasFormat ? formatPanel_->panelSizeHint() : QSize(0, 0);
    // The banner's own limits hold (a fixed height, a narrowest width), and it
    // never reaches past the view's edges.
    const QSize banner = hasBanner ? QLayout::closestAcceptableSize(pasteBanner_, pasteBanner_->sizeHint())
                                         .boundedTo(QSize(std::max(0, width() - 2 * edgeInset), QWIDGETSIZE_MAX))
                                   : QSize(0, 0);
    const int centreWidth = std::max(format.width(), banner.width());
    const int centreHeight = format.height() + banner.height() + (hasFormat && hasBanner ? bottomSpacing : 0);
    const int available = width() - 2 * edgeInset;
    const int bottom = height() - edgeInset;

    const int zoomLeft = width() - edgeInset - zoom.width();
    int zoomTop = bottom - zoom.height();
    int centreLeft = 0;
    int centreBottom = bottom;
    if (zoom.width() + bottomSpacing + centreWidth + bottomSpacing + zoom.width() <= available) {
        bottomLayout_ = 1;
        centreLeft = (width() - centreWidth) / 2;
    } else if (centreWidth + bottomSpacing + zoom.width() <= available) {
        bottomLayout_ = 2;
        centreLeft = edgeInset;
    } else {
        bottomLayout_ = 3;
        centreLeft = width() - edgeInset - centreWidth;
        centreBottom = zoomTop - (centreHeight > 0 ? bottomSpacing : 0);
    }
    zoomBar_->setPanelGeometry(QRect(QPoint(zoomLeft, zoomTop), zoom));

    // The centre column: the format bar above the banner, centred on each other.
    int y = centreBottom - centreHeight;
    if (hasFormat) {
        const int left = centreLeft + (centreWidth - format.width()) / 2;
        formatPanel_->setPanelGeometry(
            QRect(QPoint(bottomLayout_ == 3 ? centreLeft + centreWidth - format.width() : left, y), format));
        y += format.height() + bottomSpacing;
    }
    if (hasBanner) {
        const int left = centreLeft + (centreWidth - banner.width()) / 2;
        pasteBanner_->setGeometry(
            QRect(QPoint(bottomLayout_ == 3 ? centreLeft + centreWidth - banner.width() : left, y), banner));
    }
}

} // namespace zuvo
