/*
 * Paints a sidebar row by hand and describes it to screen readers. Both constructors end in the
 * one taking an icon, which also registers an accessibility factory for the whole process. Qt
 * calls that factory with a class name, and the interface it returns reads the row's name and open
 * state from the widget at each query, so it keeps no copy.
 */
#include "ui/BoardWindow/Sidebar/SidebarRowButton.h"

#include "ui/Style/AccessibleText.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/ShownTextPrefix.h"

#include <QAccessible>
#include <QPainter>

namespace zuvo {

namespace {

class SidebarRowAccessible final : public TabFocusButtonAccessible {
public:
    explicit SidebarRowAccessible(SidebarRowButton* row) : TabFocusButtonAccessible(row) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* row = static_cast<SidebarRowButton*>(widget());
        // A name set by the caller wins; otherwise the visible title is read.
        if (kind == QAccessible::Name)
            return accessibleText(row->accessibleName().isEmpty() ? row->text() : row->accessibleName());
        // The help text repeats the title (as markup for the tooltip).
        if (kind == QAccessible::Description)
            return accessibleText(row->accessibleDescription());
        return TabFocusButtonAccessible::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = TabFocusButtonAccessible::state();
        state.selectable = true;
        state.selected = static_cast<SidebarRowButton*>(widget())->isOpen();
        return state;
    }
};

QAccessibleInterface* sidebarRowAccessible(const QString& className, QObject* object)
{
    // The string must match the class name with its namespace as the meta-object reports it, so
    // renaming or moving the class means changing it here. Null leaves other widgets to other
    // factories.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::SidebarRowButton"))
        return new SidebarRowAccessible(static_cast<SidebarRowButton*>(object));
    return nullptr;
}

} // namespace

// The size is taken in device-independent pixels: a 32 by 32 pixmap with a ratio of 2 is drawn at
// 16 by 16.
SidebarRowButton::SidebarRowButton(QPixmap icon, const QString& title, const QFont& font, bool isOpen, QWidget* parent)
    : SidebarRowButton(QIcon(icon), icon.deviceIndependentSize().toSize(), title, font, isOpen, parent)
{
}

SidebarRowButton::SidebarRowButton(QIcon icon, QSize iconSize, const QString& title, const QFont& font, bool isOpen,
                                   QWidget* parent)
    : TabFocusButton(parent), icon_(std::move(icon)), iconSize_(iconSize), isOpen_(isOpen)
{
    // A static initializer runs once, so the factory is not installed again for each row.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&sidebarRowAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setText(title);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SidebarRowButton::sizeHint() const { return {200, 36}; }

void SidebarRowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isOpen_ || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteQColor(PaletteColor::selected));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QRect iconFrame(8, 0, 20, height());
    if (!icon_.isNull()) {
        // The icon may supply a smaller pixmap than requested, so centring uses the size it really
        // has.
        const QPixmap pixmap = icon_.pixmap(iconSize_, devicePixelRatioF());
        const QSizeF size = pixmap.deviceIndependentSize();
        painter.drawPixmap(
            QPointF(iconFrame.center().x() - size.width() / 2 + 0.5, iconFrame.center().y() - size.height() / 2 + 0.5),
            pixmap);
    }
    painter.setFont(font());
    painter.setPen(paletteQColor(PaletteColor::ink));
    // The icon column covers x 8 to 27, and right() is that last pixel. Text therefore starts at
    // 36, and in a row 200 wide it gets 156 pixels, leaving 8 free at the right.
    const QRect textRect(iconFrame.right() + 1 + 8, 0, width() - iconFrame.right() - 1 - 16, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(shownTextPrefix(text(), fontMetrics(), textRect.width()), Qt::ElideRight,
                                              textRect.width()));
    // Drawn last so that the background fill cannot cover it.
    paintFocusRing(painter);
}

} // namespace zuvo
