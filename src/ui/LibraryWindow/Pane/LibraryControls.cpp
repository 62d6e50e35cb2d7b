/*
 * Builds the row of filter, sort and view-mode controls and ties it to the view model. A choice
 * goes to the view model, and sync then sets all the controls from it, so the view model decides
 * what is shown as current. Width is handled apart from that: each resize runs fitLabels, which
 * shows or hides both labels together. The view-mode buttons also install an accessibility
 * factory, which describes them as selectable buttons.
 */
#include "ui/LibraryWindow/Pane/LibraryControls.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/LibraryWindowText.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"
#include "ui/LibraryWindow/Controls/MenuPicker.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace zuvo {

namespace {

// A view-mode button reads as a button that is selected while its mode is
// current, and its default action is a click (a toggle would change the mark
// and not the mode).
class ViewModeButtonAccessible final : public QAccessibleWidget {
public:
    explicit ViewModeButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = static_cast<QAbstractButton*>(widget())->isChecked();
        return state;
    }
    // Press comes first in the list, ahead of the actions the base class offers.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        // click() emits clicked, so assistive tools take the same path as the mouse and the mode
        // really changes.
        if (name == pressAction())
            static_cast<QAbstractButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* viewModeButtonAccessible(const QString& className, QObject* object)
{
    // The name must match the class's meta-object name, namespace included; after a rename the
    // buttons would fall back to the default interface. Returning nullptr leaves other objects to
    // the remaining factories.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::LibraryViewModeButton"))
        return new ViewModeButtonAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

LibraryViewModeButton::LibraryViewModeButton(const QString& symbol, const QString& label, QWidget* parent)
    : TabFocusButton(parent), symbol_(symbol)
{
    // A static local runs its initialiser once, so the factory is installed with the first button
    // and not again for each one.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&viewModeButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setCheckable(true);
    // The buttons do not uncheck each other; LibraryControls::sync sets both marks from the view
    // mode.
    setAutoExclusive(false);
    setFixedSize(34, 34);
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
}

void LibraryViewModeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: the fill of the current mode, the symbol, then the focus ring on
    // top.
    if (isChecked())
        fillRoundedRect(painter, rect(), 8, libraryColor(PaletteColor::selected));
    AppIcon::paint(painter, rect(), symbol_, libraryColor(PaletteColor::ink), 18);
    if (hasFocus())
        strokeRoundedRectInside(painter, rect(), 8, libraryAccentColor(), 2);
}

namespace {

QLabel* controlLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Typography::body().font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, libraryColor(PaletteColor::inkSecondary));
    label->setPalette(palette);
    // Keeps a label at its size hint, the width fitLabels counts with.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setAccessibleName(QString());
    return label;
}

// Follows the order of allLibraryFilters, because the menu's index is used to look up the filter
// in that same list. sortNames does the same for allLibrarySorts.
QStringList filterNames()
{
    QStringList names;
    for (LibraryFilter filter : allLibraryFilters)
        names << libraryFilterName(filter);
    return names;
}

QStringList sortNames()
{
    QStringList names;
    for (LibrarySort sort : allLibrarySorts)
        names << librarySortName(sort);
    return names;
}

} // namespace

LibraryControls::LibraryControls(LibraryViewModel& viewModel, QWidget* parent) : QWidget(parent), viewModel_(viewModel)
{
    // The row without labels is the least the controls need; the labels come
    // and go with the width, so they must not raise the minimum.
    setMinimumWidth(2 * 144 + 2 * 34 + 3 * 8 + 8);
    // Ignored makes the layout disregard the width hint, so showing the labels does not ask for
    // more room. The minimum above comes to 288 + 68 + 24 + 8 = 388.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    filterLabel_ = controlLabel(QStringLiteral("Filter by"), this);
    sortLabel_ = controlLabel(QStringLiteral("Sort by"), this);
    // The extra gap before the second label is part of its size hint, so fitLabels counts it and
    // it goes when the label is hidden.
    sortLabel_->setContentsMargins(16, 0, 0, 0);
    filter_ = new MenuPicker(QStringLiteral("Filter by"), filterNames(), this);
    sort_ = new MenuPicker(QStringLiteral("Sort by"), sortNames(), this);
    grid_ = new LibraryViewModeButton(QStringLiteral("view-grid"), QStringLiteral("Grid"), this);
    list_ = new LibraryViewModeButton(QStringLiteral("view-list"), QStringLiteral("List"), this);
    row->addWidget(filterLabel_);
    row->addWidget(filter_);
    row->addWidget(sortLabel_);
    row->addWidget(sort_);
    row->addStretch(1);
    row->addWidget(grid_);
    row->addWidget(list_);

    connect(filter_, &MenuPicker::activated, this,
            [this](int i) { viewModel_.setFilter(allLibraryFilters[static_cast<size_t>(i)]); });
    connect(sort_, &MenuPicker::activated, this,
            [this](int i) { viewModel_.setSort(allLibrarySorts[static_cast<size_t>(i)]); });
    // Every click assigns the mode, also the current one, so the setting is written again.
    connect(grid_, &QAbstractButton::clicked, this, [this] {
        viewModel_.setViewMode(LibraryViewModel::ViewMode::grid);
        // A click on the current mode's button has just unchecked it, and the view model may have
        // no change to signal, so the marks are restored here.
        sync();
    });
    connect(list_, &QAbstractButton::clicked, this, [this] {
        viewModel_.setViewMode(LibraryViewModel::ViewMode::list);
        sync();
    });
    // The section matters too, because it decides whether the sort menu is enabled.
    for (auto signal : {&LibraryViewModel::filterChanged, &LibraryViewModel::sortChanged,
                        &LibraryViewModel::viewModeChanged, &LibraryViewModel::sectionChanged})
        connect(&viewModel_, signal, this, &LibraryControls::sync);
    sync();
}

// isHidden tells whether the label itself was hidden, so the answer also holds before the window
// is shown. One label is enough, since fitLabels sets both alike.
bool LibraryControls::showsLabels() const { return !filterLabel_->isHidden(); }

// Only reads from the view model, so it can run after any change and more than once.
void LibraryControls::sync()
{
    // The position in the list is the menu index; a value not in the list would give the list's
    // size, one past the last entry.
    const auto indexOf = [](const auto& all, auto value) {
        return static_cast<int>(std::find(all.begin(), all.end(), value) - all.begin());
    };
    filter_->setCurrentIndex(indexOf(allLibraryFilters, viewModel_.filter()));
    sort_->setCurrentIndex(indexOf(allLibrarySorts, viewModel_.sort()));
    const auto kind = viewModel_.section().kind();
    // Only the menu is disabled; it still shows the stored sort order.
    sort_->setEnabled(kind != LibrarySection::Kind::recent && kind != LibrarySection::Kind::trash);
    const bool grid = viewModel_.viewMode() == LibraryViewModel::ViewMode::grid;
    grid_->setChecked(grid);
    list_->setChecked(!grid);
}

void LibraryControls::fitLabels()
{
    // The labelled row: both labels, both menus, the two buttons, 8 between
    // items and at least 8 of spacer.
    const int labelled = filterLabel_->sizeHint().width() + sortLabel_->sizeHint().width() + 2 * 144 + 2 * 34 + 6 * 8
                         + 8;
    // Without the labels' own widths the sum is 288 + 68 + 48 + 8 = 412. If the labels take 130
    // together, they show from a width of 542 and are hidden at 541.
    const bool fits = width() >= labelled;
    filterLabel_->setVisible(fits);
    sortLabel_->setVisible(fits);
}

void LibraryControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Changing the labels here cannot start a resize loop, because neither the minimum width nor
    // the Ignored policy depends on them.
    fitLabels();
}

} // namespace zuvo
