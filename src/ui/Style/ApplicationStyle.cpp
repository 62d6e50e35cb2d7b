#include "ui/Style/ApplicationStyle.h"

#include "ui/Style/DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

namespace zuvo {

void ApplicationStyle::apply() { QApplication::setStyle(new ApplicationStyle); }

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Every toolbar makes its arrow, which is shown only when the toolbar
    // overflows. The base style is this style's own and goes with it.
    QPointer<QStyle> base(baseStyle());
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    return deferredIcon([base, standardIcon, direction] {
        if (!base)
            return QIcon();
        QStyleOption shown;
        shown.direction = direction;
        return base->standardIcon(standardIcon, &shown);
    });
}

} // namespace zuvo
