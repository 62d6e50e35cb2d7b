#pragma once
// Locale-aware texts of the board window: zoom percentages, counts with
// grouping separators, a count agreeing with its noun, and help texts that
// name a keyboard shortcut the way the desktop writes it.
#include <QKeySequence>
#include <QString>

namespace zuvo {

struct BoardWindowText {
    BoardWindowText() = delete;

    // The locale's percent style without fraction digits, rounded half to even
    // (1 -> "100%", 1.5625 -> "156%" in English). An empty locale name means
    // the user's locale.
    static QString percent(double value, const QString& localeName = {});
    // An integer with the locale's grouping separators (1234 -> "1,234").
    static QString groupedInteger(long long value, const QString& localeName = {});
    // "1 board", "0 boards", "7 boards" (the plural category of the count).
    static QString boardCount(long long count, const QString& localeName = {});
    // "1 card", "0 cards", "1,234 cards".
    static QString cardCount(long long count, const QString& localeName = {});
    // What a kanban column reads to accessibility: "Plan, 1 card", "Ideas, 3 cards".
    static QString kanbanColumnLabel(const QString& title, long long cards, const QString& localeName = {});

    // "Title (Shortcut)" with the shortcut in the desktop's own notation; a
    // hyphen-minus in the shortcut is written as the minus sign U+2212.
    static QString helpText(const QString& title, const QKeySequence& shortcut);
};

} // namespace zuvo
