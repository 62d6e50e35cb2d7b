#pragma once
// The pieces the import sheet is built from: the status message, the progress
// indicator, the result list and its rows, and the footer's buttons.
#include "core/ImportSheet/ImportSheetContent.h"
#include "core/Model/Style/PaletteColors.h"

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

namespace zuvo {

QColor importPaletteColor(PaletteColor color);
// The system red, orange and green, and the secondary ink.
QColor importToneColor(ImportTone tone);

// The widget for one state's content, centred in the room it gets.
QWidget* makeImportContentWidget(const ImportSheetContent& content, QWidget* parent);
QWidget* makeStatusMessage(const ImportStatusMessage& message, QWidget* parent);
QWidget* makeResultList(const ImportResultList& list, QWidget* parent);
QWidget* makeResultRow(const ImportResultRow& row, QWidget* parent);

// A text button in the filled (primary) or outlined (secondary) style.
QPushButton* makeImportButton(const QString& text, bool filled, QWidget* parent);
QString importButtonObjectName(ImportSheetButton::Action action);

} // namespace zuvo
