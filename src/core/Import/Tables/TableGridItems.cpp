/*
 * Estimates a grid's geometry from its texts and then builds the items from it. Rows are first
 * padded to one length, column widths come from the longest lines and words, and row heights come
 * from wrapping the cells in those widths, so widths must be known before heights. The same widths
 * and heights then go into the grid's root object and into the size of each cell item. Column and
 * row ids made from indexes link the cells to the root's entries.
 */
#include "core/Import/Tables/TableGridItems.h"

#include "core/Model/RichText/RichText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

constexpr double kWidthPerCharacter = 7.4;
constexpr double kHorizontalPadding = 24;
constexpr double kMinimumColumnWidth = 160;
constexpr double kMaximumColumnWidth = 480;
constexpr std::int64_t kLongestLineThreshold = 60;
constexpr std::int64_t kMinimumCharactersPerLine = 8;
constexpr double kLineHeight = 20;
constexpr double kRowPadding = 20;
constexpr double kMinimumRowHeight = 44;

// User-perceived characters: a letter with combining marks counts once.
std::int64_t characterCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // The finder starts at position 0, so that boundary is not counted: "ab" yields 1, 2 and then
    // -1, which makes two characters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::int64_t count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString plainRunHTML(const QString& text)
{
    TextRun run;
    run.text = text;
    return RichText::html({run});
}

// Ids count from 1, so index 0 is "c1". The grid root and the cells' "_position" must both use
// these two functions, or cells would name columns and rows that the root does not list.
QString columnID(std::size_t index) { return QStringLiteral("c%1").arg(index + 1); }
QString rowID(std::size_t index) { return QStringLiteral("r%1").arg(index + 1); }

JSONObject baseStyle()
{
    return JSONObject{{"backgroundColor", "#ffffff"},
                      {"textColor", "#1a1a1a"},
                      {"textBold", false},
                      {"textAlign", "left"},
                      {"fontSize", 14}};
}

JSONObject headerStyle() { return JSONObject{{"backgroundColor", "#eceef2"}, {"textBold", true}}; }
JSONObject sectionStyle() { return JSONObject{{"backgroundColor", "#f6f7f9"}, {"textBold", true}}; }

// The header (when not empty) and the rows, each padded to the column count.
std::vector<QStringList> gridRows(const QStringList& header, const std::vector<QStringList>& rows, std::int64_t columns)
{
    std::vector<QStringList> grid;
    grid.reserve(rows.size() + 1);
    if (!header.isEmpty())
        grid.push_back(header);
    grid.insert(grid.end(), rows.begin(), rows.end());
    // After this loop row[c] is valid for every c below `columns`, which columnWidths and
    // tableGridItems rely on without checking. It holds for rows that are shorter as well as for
    // those already at full length.
    for (QStringList& row : grid) {
        while (row.size() < columns)
            row.append(QString());
    }
    return grid;
}

std::vector<double> columnWidths(const std::vector<QStringList>& grid, std::int64_t columns)
{
    std::vector<double> widths;
    widths.reserve(static_cast<std::size_t>(columns));
    for (std::int64_t c = 0; c < columns; ++c) {
        std::vector<QString> cells;
        cells.reserve(grid.size());
        for (const QStringList& row : grid)
            cells.push_back(row[c]);
        widths.push_back(tableColumnWidth(cells));
    }
    return widths;
}

// The tallest cell sets the height: one line gives 20 + 20 = 40, raised to the minimum of 44, and
// two lines give 60. A row without cells counts as one line.
double rowHeight(const QStringList& cells, const std::vector<double>& widths)
{
    const auto lines = tableRowHeights(cells, widths);
    const std::int64_t most = lines.empty() ? 1 : *std::max_element(lines.begin(), lines.end());
    return std::max(kLineHeight * static_cast<double>(most) + kRowPadding, kMinimumRowHeight);
}

double sum(const std::vector<double>& values)
{
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

BoardItem gridItem(JSONObject root, double width, double height)
{
    BoardItem item;
    // The fixed id 1 is what cellItem sets as parent, and it is why tableGridItems numbers cells
    // from 2.
    item.id = 1;
    item.kind = ItemKind::grid;
    item.position = ItemPosition::canvas(width / 2, height / 2);
    item.size = ItemSize{width, height};
    item.source = JSONObject{{"gridRoot", std::move(root)}};
    return item;
}

BoardItem cellItem(std::int64_t id, std::size_t row, std::size_t column, const QString& text, double width,
                   double height)
{
    BoardItem item;
    item.id = id;
    item.kind = ItemKind::gridText;
    item.parent = 1;
    item.position = ItemPosition::Grid{static_cast<std::int64_t>(row), static_cast<std::int64_t>(column), 0, 0};
    item.size = ItemSize{width, height};
    // The text is set even for an empty cell, because *item.text is read for "html" below.
    item.text = text.isEmpty() ? QString() : plainRunHTML(text);
    const JSONObject position{{"column", columnID(column)}, {"row", rowID(row)}};
    item.source = JSONObject{{"_position", position}, {"html", *item.text}};
    return item;
}

} // namespace

std::int64_t tableColumnCount(const QStringList& header, const std::vector<QStringList>& rows)
{
    // Starting at 1 gives a table without header and rows one column too.
    qsizetype count = std::max<qsizetype>(header.size(), 1);
    for (const QStringList& row : rows)
        count = std::max(count, row.size());
    return count;
}

double tableColumnWidth(const std::vector<QString>& cells)
{
    std::int64_t longestWord = 0;
    std::int64_t longestLine = 0;
    for (const QString& cell : cells) {
        for (const QString& line : cell.split(u'\n')) {
            longestLine = std::max(longestLine, characterCount(line));
            for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                longestWord = std::max(longestWord, characterCount(word));
        }
    }
    // Lines of up to 60 characters count in full. Beyond that the column is sized for 60 and the
    // text wraps, unless a single word is longer. A line of 100 with words of at most 12 gives 7.4
    // * 60 + 24 = 468; a word of 70 gives 542, cut to 480. Ten characters give 98, raised to 160,
    // and so does a column of empty cells.
    const std::int64_t characters = longestLine <= kLongestLineThreshold ? std::max(longestLine, longestWord)
                                                                         : std::max(kLongestLineThreshold, longestWord);
    const double width = kWidthPerCharacter * static_cast<double>(characters) + kHorizontalPadding;
    return std::clamp(width, kMinimumColumnWidth, kMaximumColumnWidth);
}

// Fills lines greedily, word by word, and sums the lines of each paragraph. At the minimum width
// of 160, (160 - 24) / 7.4 is 18.4, so 18 characters fit on a line.
std::int64_t wrappedLineCount(const QString& text, double columnWidth)
{
    // A width that is not finite, or too narrow, still fits the minimum per line.
    const double fitting = (columnWidth - kHorizontalPadding) / kWidthPerCharacter;
    std::int64_t perLine = kMinimumCharactersPerLine;
    // A NaN fails this comparison and keeps the minimum of 8. The upper bound is checked before
    // the cast, since converting a double that does not fit the integer type is undefined; 2^62
    // also leaves room for the additions below.
    if (fitting > static_cast<double>(kMinimumCharactersPerLine))
        perLine = fitting < 0x1p62 ? static_cast<std::int64_t>(std::floor(fitting)) : std::int64_t(1) << 62;

    std::int64_t total = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        // A paragraph without words still takes one line, so blank lines and an empty text are
        // counted.
        std::int64_t lines = 1;
        std::int64_t used = 0;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const std::int64_t length = characterCount(word);
            // The extra 1 is the space between two words.
            if (used > 0 && used + 1 + length <= perLine) {
                used += 1 + length;
                continue;
            }
            // A line that is still empty is used for this word rather than skipped.
            if (used != 0)
                ++lines;
            // A word longer than a line is broken across several. With 8 per line, a word of 20
            // adds (20 - 1) / 8 = 2 lines and leaves 4 used on the last; a word of 16 adds 1 and
            // leaves 8, not 0, because its last line is full. Skipping empty parts keeps the
            // length at 1 or more.
            lines += (length - 1) / perLine;
            used = length % perLine == 0 ? perLine : length % perLine;
        }
        total += lines;
    }
    return total;
}

std::vector<std::int64_t> tableRowHeights(const QStringList& cells, const std::vector<double>& columnWidths)
{
    std::vector<std::int64_t> lines;
    lines.reserve(static_cast<std::size_t>(cells.size()));
    for (qsizetype c = 0; c < cells.size(); ++c) {
        // A cell beyond the given widths is measured as if its column had the minimum width.
        const double width = static_cast<std::size_t>(c) < columnWidths.size() ? columnWidths[c] : kMinimumColumnWidth;
        lines.push_back(wrappedLineCount(cells[c], width));
    }
    return lines;
}

std::optional<JSONObject> tableRowStyle(std::size_t rowIndex, const QStringList& cells, bool hasHeader)
{
    // The header is tested first, so a header row with text in its first cell alone does not
    // become a section.
    if (hasHeader && rowIndex == 0)
        return headerStyle();
    // tableGridItems passes padded rows, so a row that came with one cell counts as a section in a
    // wider table. A table with one column has no section rows.
    if (cells.size() < 2 || cells.first().isEmpty())
        return std::nullopt;
    for (qsizetype c = 1; c < cells.size(); ++c) {
        if (!cells[c].isEmpty())
            return std::nullopt;
    }
    return sectionStyle();
}

JSONObject tableColumnEntries(const std::vector<double>& columnWidths)
{
    std::vector<JSONObject::Member> entries;
    entries.reserve(columnWidths.size());
    for (std::size_t c = 0; c < columnWidths.size(); ++c)
        entries.emplace_back(columnID(c), JSONObject{{"size", columnWidths[c]}});
    return JSONObject(std::move(entries));
}

JSONObject tableGridRoot(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights,
                         const std::vector<std::optional<JSONObject>>& rowStyles)
{
    std::vector<JSONValue> columnsOrder;
    for (std::size_t c = 0; c < columnWidths.size(); ++c)
        columnsOrder.emplace_back(columnID(c));
    std::vector<JSONValue> rowsOrder;
    std::vector<JSONObject::Member> rows;
    for (std::size_t r = 0; r < rowHeights.size(); ++r) {
        rowsOrder.emplace_back(rowID(r));
        JSONObject entry{{"size", rowHeights[r]}};
        // A row without a style gets no "style" member at all; `rowStyles` may also be shorter
        // than `rowHeights`.
        if (r < rowStyles.size() && rowStyles[r])
            entry.set(QStringLiteral("style"), *rowStyles[r]);
        rows.emplace_back(rowID(r), std::move(entry));
    }
    return JSONObject{{"columnsOrder", JSONArray(std::move(columnsOrder))},
                      {"rowsOrder", JSONArray(std::move(rowsOrder))},
                      {"columns", tableColumnEntries(columnWidths)},
                      {"rows", JSONObject(std::move(rows))},
                      {"style", baseStyle()}};
}

// A table without header and rows yields just the grid item, 160 wide and 0 high.
std::vector<BoardItem> tableGridItems(const QStringList& header, const std::vector<QStringList>& rows)
{
    const std::int64_t columns = tableColumnCount(header, rows);
    const std::vector<QStringList> grid = gridRows(header, rows, columns);
    const std::vector<double> widths = columnWidths(grid, columns);
    std::vector<double> heights;
    std::vector<std::optional<JSONObject>> styles;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        heights.push_back(rowHeight(grid[r], widths));
        styles.push_back(tableRowStyle(r, grid[r], !header.isEmpty()));
    }

    std::vector<BoardItem> items;
    items.reserve(grid.size() * static_cast<std::size_t>(columns) + 1);
    items.push_back(gridItem(tableGridRoot(widths, heights, styles), sum(widths), sum(heights)));
    // Ids follow the row order: with three columns, the first cell of the second row gets 2 + 3 =
    // 5.
    std::int64_t id = 2;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c)
            items.push_back(cellItem(id++, r, c, grid[r][c], widths[c], heights[r]));
    }
    return items;
}

} // namespace zuvo
