#include "ui/LibraryWindow/Sidebar/PaintedPartButton.h"

#include "ui/LibraryWindow/Items/LibraryItemPainting.h"
#include "ui/LibraryWindow/LibraryWindowPalette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace zuvo {

namespace {

class PaintedPartButtonAccessible final : public QAccessibleWidget {
public:
    explicit PaintedPartButtonAccessible(PaintedPartButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return button()->value();
        if (kind == QAccessible::Name)
            return button()->accessibleName();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto expanded = button()->expanded()) {
            state.expandable = true;
            state.expanded = *expanded;
            state.collapsed = !*expanded;
        }
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    PaintedPartButton* button() const { return static_cast<PaintedPartButton*>(widget()); }
};

QAccessibleInterface* paintedPartButtonAccessible(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::PaintedPartButton"))
        return new PaintedPartButtonAccessible(static_cast<PaintedPartButton*>(object));
    return nullptr;
}

} // namespace

PaintedPartButton::PaintedPartButton(const QString& name, const QString& toolTip, QWidget* parent)
    : QAbstractButton(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&paintedPartButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
    setText(name);
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
}

void PaintedPartButton::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedPartButton::setExpanded(std::optional<bool> expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedPartButton::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    strokeRoundedRectInside(painter, rect(), 8, libraryAccentColor(), 2);
}

void PaintedPartButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace zuvo
