/*
 * Turns F6 and key presses on panel buttons into focus moves. The callbacks are asked for the
 * regions on each move, so panels that appear or hide need no registration. move() picks a region,
 * prepares its buttons and focuses its first stop; the preparation installs this object as their
 * event filter, which later brings arrow presses to step(). The property zuvoRegionStop ties the
 * parts together: it marks a prepared button and makes it eligible for the ring.
 */
#include "ui/App/BoardRegionCycle.h"

#include "ui/Style/FocusRingOverlay.h"
#include "ui/Style/KeyboardFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace zuvo {

namespace {

// isAncestorOf is false for the widget itself, hence the separate comparison. A null widget, as
// when nothing has the focus, is in no region.
bool contains(const QWidget* region, const QWidget* widget)
{
    return widget && (widget == region || region->isAncestorOf(widget));
}

// TabFocus is a single bit that StrongFocus also contains, so this accepts both and refuses a
// widget that takes the focus by click only.
bool takesKeyboard(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

} // namespace

BoardRegionCycle::BoardRegionCycle(QWidget& scope, Regions regions, PanelRegions panels)
    : QObject(&scope), scope_(&scope), regions_(std::move(regions)), panels_(std::move(panels))
{
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), &scope);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), &scope);
    // Also while no control has the focus (after a switch to the table, say).
    for (QShortcut* shortcut : {next, previous})
        shortcut->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] { move(true); });
    connect(previous, &QShortcut::activated, this, [this] { move(false); });
    ring_ = new FocusRingOverlay(
        [this](QWidget* focused) {
            // Buttons reached through here, which paint no ring of their own.
            return qobject_cast<QAbstractButton*>(focused) && focused->property("zuvoRegionStop").toBool();
        },
        this);
}

std::vector<QWidget*> BoardRegionCycle::shownRegions() const
{
    std::vector<QWidget*> shown;
    for (QWidget* region : regions_())
        if (region && region->isVisible() && region->width() > 0)
            shown.push_back(region);
    return shown;
}

QWidget* BoardRegionCycle::currentRegion() const
{
    const QWidget* focused = QApplication::focusWidget();
    for (QWidget* region : shownRegions())
        if (contains(region, focused))
            return region;
    return nullptr;
}

// The focus chain is a ring through the whole window, so the walk ends when it is back at the
// region and passes over widgets outside it.
std::vector<QWidget*> BoardRegionCycle::stops(QWidget* region) const
{
    std::vector<QWidget*> found;
    if (takesKeyboard(region))
        found.push_back(region);
    for (QWidget* w = region->nextInFocusChain(); w && w != region; w = w->nextInFocusChain())
        if (contains(region, w) && takesKeyboard(w) && std::find(found.begin(), found.end(), w) == found.end())
            found.push_back(w);
    // In the order they are seen, rows from the top and each row from the
    // left: a panel makes its controls in another order than it shows them.
    const auto place = [region](const QWidget* w) {
        const QPoint at = w->mapTo(region, QPoint(0, 0));
        return std::pair(at.y() + w->height() / 2, at.x());
    };
    std::stable_sort(found.begin(), found.end(), [&](const QWidget* a, const QWidget* b) {
        const auto [ay, ax] = place(a);
        const auto [by, bx] = place(b);
        // Buttons 32 high with centres at 100 and 110 differ by 10, not more than 16, so they
        // count as one row and x decides; centres at 100 and 140 are two rows.
        const int rowHeight = std::min(a->height(), b->height()) / 2;
        return std::abs(ay - by) > rowHeight ? ay < by : ax < bx;
    });
    return found;
}

void BoardRegionCycle::makeReachable(QWidget* region)
{
    // A panel's buttons leave the focus where it is on a click; the keyboard
    // reaches them by Tab once the focus is in their region.
    for (QAbstractButton* button : region->findChildren<QAbstractButton*>()) {
        // Repeated calls prepare only buttons added since the last one.
        if (button->property("zuvoRegionStop").toBool())
            continue;
        button->setProperty("zuvoRegionStop", true);
        if (button->focusPolicy() == Qt::NoFocus)
            button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
    }
}

bool BoardRegionCycle::move(bool forward)
{
    const std::vector<QWidget*> regions = shownRegions();
    if (regions.empty())
        return false;
    const auto at = std::find(regions.begin(), regions.end(), currentRegion());
    const int count = int(regions.size());
    // With no current region the index starts just outside the list: of 3 regions, forward goes
    // from -1 to 0 and backward from 3 to 2. Adding count before the second remainder keeps a step
    // back from 0 positive: -1 becomes 2.
    int index = at == regions.end() ? (forward ? -1 : count) : int(at - regions.begin());
    for (int tried = 0; tried < count; ++tried) {
        index = ((forward ? index + 1 : index - 1) % count + count) % count;
        QWidget* region = regions[std::size_t(index)];
        // Must come before stops(), which leaves out buttons that still have no tab focus.
        if (panels_())
            makeReachable(region);
        const std::vector<QWidget*> entries = stops(region);
        if (!entries.empty()) {
            entries.front()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// Returns true when the key is used up, also at the first or last stop, and false when the button
// is in no shown region or is not a stop, so that the button then gets the key itself.
bool BoardRegionCycle::step(QWidget* from, int delta)
{
    QWidget* region = nullptr;
    for (QWidget* shown : shownRegions())
        if (contains(shown, from))
            region = shown;
    if (!region)
        return false;
    const std::vector<QWidget*> all = stops(region);
    const auto at = std::find(all.begin(), all.end(), from);
    if (at == all.end())
        return false;
    const int index = int(at - all.begin()) + delta;
    if (index >= 0 && index < int(all.size()))
        all[std::size_t(index)]->setFocus(delta > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true; // at either end the focus stays
}

bool BoardRegionCycle::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (isReturnPress(*key)) {
        if (button->isEnabled())
            button->click();
        // Used up even when the button is disabled, so the press goes no further.
        return true;
    }
    // Arrows on the numeric keypad carry KeypadModifier and still step; with Shift, Ctrl or Alt
    // held the key is left to the button.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return step(button, -1);
    case Qt::Key_Right:
    case Qt::Key_Down:
        return step(button, 1);
    default:
        return false;
    }
}

} // namespace zuvo
