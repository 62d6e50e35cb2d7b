#include "ui/Style/DialogSizing.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace zuvo {

namespace {

// Room a title bar takes beside its text: the window icon, the minimise,
// maximise and close buttons and the bar's margins.
constexpr int titleBarDecoration = 160;
// The least a message box puts beside its text label (its margins); an icon
// column makes the box wider than asked, never narrower.
constexpr int alertBesideLabel = 40;

} // namespace

int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + titleBarDecoration;
}

void fitDialogToTitle(QDialog& dialog, int minimumWidth)
{
    dialog.setMinimumWidth(std::max(minimumWidth, titleBarWidth(dialog.windowTitle())));
    dialog.setSizeGripEnabled(false);
}

void makeFixedSizeDialog(QDialog& dialog)
{
    dialog.setWindowFlags((dialog.windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // As large as its content asks, and as wide as its title needs.
    dialog.setFixedSize(dialog.sizeHint().expandedTo(dialog.minimumSize()));
}

void fitAlertToTitle(QMessageBox& alert, int minimumWidth)
{
    // The box takes the minimum width of its layout, so the label holds it.
    const int width = std::max(minimumWidth, titleBarWidth(alert.windowTitle()));
    if (auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(std::max(0, width - alertBesideLabel));
}

} // namespace zuvo
