#include "ui/Backup/BackupLabels.h"

#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"

#include <QApplication>
#include <QLabel>

namespace zuvo::backup {

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

void makeSecondary(QLabel& label)
{
    // A style sheet, so the colour holds inside item views too.
    label.setStyleSheet(
        QStringLiteral("color: %1;").arg(paletteQColor(PaletteColor::inkSecondary).name(QColor::HexArgb)));
}

QLabel* symbolLabel(const QString& symbolName, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    AppIcon::showOn(*label, symbolName, paletteQColor(PaletteColor::ink), size);
    label->setObjectName(QStringLiteral("symbol:") + symbolName);
    // A decoration beside the text that says the same: a screen reader reads
    // the text, not the icon's name.
    label->setAccessibleName(QString());
    return label;
}

} // namespace zuvo::backup
