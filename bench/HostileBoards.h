#pragma once
// Boards of 100 sticky notes of 199 × 228 in a grid of 10 by 10, of ordinary
// text or of text hostile to line breaking: one word of 300,000 letters,
// 1,000,000 letters of ordinary words, 100,000 runs of alternating styles.
// BM_OpenHostileText opens them offscreen; zuvo-felt-library puts one in a
// library for the real window.
#include "core/Model/Board.h"

#include <QString>

namespace zuvo::bench {

inline constexpr int hostileNotes = 100;

inline QString plainNote(int i)
{
    return QStringLiteral("<p>Plan the launch review with the team, note %1</p>").arg(i);
}

inline QString longWord()
{
    QString word;
    word.reserve(300000);
    while (word.size() < 300000)
        word += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    word.truncate(300000);
    return QStringLiteral("<p>") + word + QStringLiteral("</p>");
}

inline QString longProse()
{
    static const char* const words[] = {"plan",  "launch", "review", "the", "customer", "journey", "sprint",
                                        "ideas", "and",    "risks",  "for", "next",     "quarter", "design"};
    QString text;
    text.reserve(1200000);
    qsizetype letters = 0;
    for (int i = 0; letters < 1000000; ++i) {
        const QLatin1String word(words[i % 14]);
        if (i)
            text += QLatin1Char(' ');
        text += word;
        letters += word.size();
    }
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

inline QString styleRuns()
{
    QString text = QStringLiteral("<p>");
    text.reserve(2000000);
    for (int i = 0; i < 50000; ++i)
        text += QStringLiteral("<strong>bold </strong><em>italic </em>");
    return text + QStringLiteral("</p>");
}

// `count` notes in rows of `columns`, each with the text `html` (shared, so
// the board holds it once), or ordinary text when it is empty.
inline Board noteGridBoard(const QString& html, int count, int columns)
{
    Board board;
    for (int i = 0; i < count; ++i) {
        BoardItem note;
        note.id = i + 1;
        note.kind = ItemKind::sticker;
        note.position = ItemPosition::canvas((i % columns) * 240.0, (i / columns) * 270.0);
        note.size = ItemSize{199, 228};
        note.text = html.isEmpty() ? plainNote(i) : html;
        note.style = JSONObject{{"sbc", "yellow"}, {"ta", "c"}, {"tav", "m"}, {"ffn", "OpenSans"}};
        board.items.push_back(std::move(note));
    }
    return board;
}

// The hundred notes of the hostile boards, ten to a row.
inline Board hostileNoteBoard(const QString& html) { return noteGridBoard(html, hostileNotes, 10); }

} // namespace zuvo::bench
