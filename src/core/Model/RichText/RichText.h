#pragma once
// Item text between its stored HTML subset and flat lists of styled runs. The
// reader is forgiving (never fails, skips unknown markup); the writer emits only
// markup the reader understands, so writing and reading back keeps the runs.
#include "core/Model/Style/RGBA.h"
#include "core/Model/RichText/TextRun.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

struct RichText {
    RichText() = delete;

    // A decoded entity and the index just after its ";".
    struct Entity {
        QString text;
        qsizetype end = 0;
        bool operator==(const Entity&) const = default;
    };

    // One "name: value" pair of a style attribute; the name is lower-cased.
    struct CSSDeclaration {
        QString name;
        QString value;
        bool operator==(const CSSDeclaration&) const = default;
    };

    // A paragraph with its list kind ("ul", "ol" or none) and its runs without the marker.
    struct ListParagraph {
        std::optional<QString> kind;
        std::vector<TextRun> runs;
    };

    // ---- Reading (RichText+Reader.cpp, RichText+Entities.cpp, RichText+CSS.cpp)

    static std::vector<TextRun> runs(const QString& html);
    static QString plainText(const QString& html);

    // The beginning of `runs(html)`: its first `characterLimit` characters
    // (UTF-16 code units; a character is not cut in two), and whether more
    // text follows them. The reader stops soon after the limit, so what a
    // caller that shows a few lines of a huge text pays is what it keeps.
    struct Prefix {
        std::vector<TextRun> runs;
        bool continues = false;
    };
    static Prefix leadingRuns(const QString& html, qsizetype characterLimit);

    // Characters of HTML the reader has looked at since the process started;
    // only grows. What reading a text costs is bounded by them.
    static std::uint64_t charactersRead();

    // The entity starting at the "&" at index `ampersand`, if one is there.
    static std::optional<Entity> entityAt(QStringView text, qsizetype ampersand);
    // The text of an entity name (the part between "&" and ";").
    static std::optional<QString> decodeEntity(QStringView name);
    // An attribute value with every recognised entity decoded.
    static QString decodeAttributeEntities(QStringView value);

    static std::vector<CSSDeclaration> cssDeclarations(QStringView style);
    // An "rgb(...)" or "rgba(...)" value; names and hexadecimal forms give none.
    static std::optional<RGBA> parseCSSColor(QStringView value);

    // ---- Writing (RichText+Writer.cpp, RichText+CSS.cpp)

    // Never empty: no runs give an empty paragraph element.
    static QString html(const std::vector<TextRun>& runs);
    // The runs cut at every line feed; a run's style continues into the next paragraph.
    static std::vector<std::vector<TextRun>> paragraphs(const std::vector<TextRun>& runs);
    static ListParagraph listKind(const std::vector<TextRun>& paragraph);
    static QString runHTML(const TextRun& run);
    static QString cssColor(const RGBA& color);

    // The state of one parse; lives only inside `runs`.
    struct Parser;
};

} // namespace zuvo
