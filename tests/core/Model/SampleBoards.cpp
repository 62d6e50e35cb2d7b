/*
 * Supplies board data in two forms: JSON text wrapped around an item the caller gives, and a Board
 * filled in code. The text form is pasted together without parsing, so it can carry faults on
 * purpose. The coded board adds its items in a fixed order, and later items point back to earlier
 * ones by id, so ids and parents must change together.
 */
#include "SampleBoards.h"

#include <cstdint>
#include <limits>

namespace zuvo::test {

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this file and other tests would not link.
const char* const kPlainItem = R"({"id": 1, "miroID": "m1", "kind": "sticker",
    "position": {"canvas": {"x": 1, "y": 2}}, "rotation": 0, "scale": 1, "style": {}, "source": null})";

// The text goes between the brackets of "items" as it stands, so several objects joined by commas
// work too. It is read up to its first zero byte.
QByteArray boardWithItem(const char* itemJSON)
{
    return QByteArray(R"({"schemaVersion": 1, "sourceBoardID": "s", "title": "t", "items": [)") + itemJSON
           + QByteArray("]}");
}

Board goldenBoard()
{
    Board b;
    b.schemaVersion = 1;
    b.sourceBoardID = "uXjVO/k9=";
    b.title = QStringLiteral("Q3/2024 – Ünï");
    b.team = "Team \"Blue\"";
    b.sourceParentID = "3074457350000000001";
    b.createdAt = "2024-07-01T09:30:00Z";
    b.lastModifiedAt = "2024-09-30T18:45:12.5Z";

    BoardItem frame;
    frame.id = 1;
    frame.miroID = "3458764600000000001";
    frame.kind = ItemKind::frame;
    frame.position = ItemPosition::canvas(100, -200.5);
    frame.size = ItemSize{1200, 800};
    frame.style = JSONObject{{"bc", 16777215}, {"fs", 14}};
    // The note mixes a newline, a tab, a control character and a character outside the 16-bit
    // range. The space after \x01 also ends the hex escape.
    frame.source = JSONObject{{"type", "frame"}, {"title", "Plan/Review"}, {"note", "line 1\nline 2\t\x01 🙂"}};
    frame.text = "<p>Plan/Review</p>";
    b.items.push_back(frame);

    BoardItem note;
    note.id = 2;
    note.miroID = "3458764600000000002";
    note.kind = ItemKind::sticker;
    note.parent = 1;
    note.position = ItemPosition::parent(40, 60.25, QStringLiteral("frame"));
    note.size = ItemSize{199, 228};
    note.rotation = 90;
    note.scale = 1.5;
    note.text = QStringLiteral("<p>Note <strong>42</strong> – “quoted” \\ done</p>");
    note.style = JSONObject{
        {"sbc", 16709957},
        {"fs", 14},
        {"ta", "c"},
        {"extra", JSONObject{{"list", JSONArray{1, 2.5, JSONObject{{"b", JSONValue()}}}}, {"flag", true}}}};
    // 1e21 is beyond 64-bit integers, 5e-324 is the smallest positive double, and a third has no
    // finite decimal form, so enough digits must be written to get the same double back.
    note.source = JSONObject{
        {"type", "sticker"},
        {"meta",
         JSONObject{
             {"tags", JSONArray{"x", "y/z"}}, {"big", 1e21}, {"neg", -0.25}, {"tiny", 5e-324}, {"third", 1.0 / 3}}}};
    b.items.push_back(note);

    BoardItem grid;
    grid.id = 3;
    grid.miroID = "3458764600000000003";
    grid.kind = ItemKind::grid;
    grid.position = ItemPosition::canvas(2000, 0);
    grid.size = ItemSize{300, 100};
    // The column sizes add up to the grid's width, 150 + 150 = 300, and the one row gives its
    // height of 100.
    grid.source = JSONObject{{"gridRoot", JSONObject{{"columnsOrder", JSONArray{"c1", "c2"}},
                                                     {"rowsOrder", JSONArray{"r1"}},
                                                     {"columns", JSONObject{{"c1", JSONObject{{"size", 150}}},
                                                                            {"c2", JSONObject{{"size", 150}}}}},
                                                     {"rows", JSONObject{{"r1", JSONObject{{"size", 100}}}}}}}};
    b.items.push_back(grid);

    BoardItem cell;
    cell.id = 4;
    cell.miroID = "3458764600000000004";
    cell.kind = ItemKind::gridText;
    cell.parent = 3;
    // Row 0 and column 1 match "r1" and "c2" in the source below. The centre is x = 150 + 150 / 2
    // = 225 and y = 100 / 2 = 50.
    cell.position = ItemPosition::Grid{0, 1, 225, 50};
    cell.text = "<p>cell</p>";
    cell.source = JSONObject{{"_position", JSONObject{{"column", "c2"}, {"row", "r1"}}}};
    b.items.push_back(cell);

    BoardItem placed;
    // 2^63 - 1 has no exact double, so an id that passed through one would come back changed.
    placed.id = std::numeric_limits<std::int64_t>::max();
    placed.miroID = "3458764600000000005";
    placed.kind = ItemKind::text;
    placed.parent = 2;
    placed.position = ItemPosition::StringIndex{std::numeric_limits<std::int64_t>::min(), 3};
    placed.source = JSONObject{{"x", 10}, {"y", 20}};
    b.items.push_back(placed);

    BoardItem unknown;
    unknown.id = 6;
    unknown.miroID = "3458764600000000006";
    unknown.setKindName(QStringLiteral("usm"));
    unknown.position = ItemPosition::None{};
    b.items.push_back(unknown);

    BoardItem line;
    line.id = 7;
    line.miroID = "3458764600000000007";
    line.kind = ItemKind::line;
    line.position = ItemPosition::None{};
    line.style = JSONObject{{"lt", 2}, {"lc", 3355443}, {"ls", 2}, {"a_end", 9}};
    // The first end is tied to item 1, the frame; the second names no item and stands at a free
    // point.
    line.connector = Connector{ConnectorEnd{0.5, 1, 1}, ConnectorEnd{1200.25, -40, std::nullopt},
                               JSONArray{JSONObject{{"x", 300}, {"y", 400}}, JSONObject{{"x", 350.5}, {"y", 420}}},
                               JSONArray{JSONObject{{"text", "<p>yes/no</p>"}, {"position", 0.5}}}};
    b.items.push_back(line);

    BoardItem image;
    image.id = 8;
    image.miroID = "3458764600000000008";
    image.kind = ItemKind::image;
    image.position = ItemPosition::canvas(-300, 400);
    image.size = ItemSize{500, 300};
    image.rotation = -12.5;
    image.image = ImageResource{"3458764599999999999", "uXjVO/k9=", QStringLiteral("Foto Ü.png"), 1024, 768};
    image.source = JSONObject{{"crop", JSONObject{{"x", 10}, {"y", 20}, {"width", 500}, {"height", 300}}}};
    b.items.push_back(image);
    return b;
}

} // namespace zuvo::test
