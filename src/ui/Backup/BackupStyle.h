#pragma once
// The look of the backup window's controls: outlined secondary and filled
// primary buttons (34 pixels high, 16 pixels of inset), symbols drawn from
// the icon font, the palette's surface and secondary ink.
#include "core/Model/PaletteColors.h"

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace zuvo::backup {

QColor color(PaletteColor color);
void makeOutlined(QAbstractButton& button);
void makeFilled(QAbstractButton& button);
// Secondary ink for captions and notes.
void makeSecondary(QLabel& label);
// A label showing the named symbol ("checkmark.circle", "info.circle", ...)
// at the size in pixels; its object name is "symbol:" and the name.
QLabel* symbolLabel(const QString& symbolName, int size, QWidget* parent);
// The icon font's glyph name for a symbol name.
QString symbolGlyph(const QString& symbolName);

} // namespace zuvo::backup
