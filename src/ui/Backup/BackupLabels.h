#pragma once
// The labels the backup window's steps are built from: plain texts in a given
// font, secondary ink for captions and notes, and symbols from the shared
// icon table.
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace zuvo::backup {

// A label that shows the text exactly as written, never as markup.
QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent);
// Secondary ink for captions and notes.
void makeSecondary(QLabel& label);
// A label showing the named icon in ink at the size in pixels; its
// object name is "symbol:" and the name; a decoration to screen readers.
QLabel* symbolLabel(const QString& symbolName, int size, QWidget* parent);

} // namespace zuvo::backup
