/*
 * Builds an artificial board of a requested size for benchmarks. The item count is first split
 * into a number per kind, then a generator appends the items kind by kind, drawing its choices
 * from one seeded engine. Frames come first and connectors last, because later steps pick parents
 * and connector ends from the ids that earlier ones recorded. Any draw added, dropped or moved
 * therefore changes everything generated after it. An item's id is its index in the item list plus
 * one, and lookups by id depend on that.
 */
#include "BoardGenerator.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

namespace zuvo {

namespace {

// Deterministic helpers over one engine (the standard distributions are not
// specified bit for bit).
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    std::uint64_t next() { return engine_(); }
    // Uniform in [0, n).
    std::int64_t below(std::int64_t n) { return n <= 0 ? 0 : static_cast<std::int64_t>(next() % std::uint64_t(n)); }
    // Uniform in [lo, hi), rounded to a quarter so numbers look like Miro's.
    double between(double lo, double hi)
    {
        // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly; dividing by 2
        // to the 53rd gives a value from 0 up to but not including 1.
        const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;
        // Rounding can land on hi itself: between(0, 1) with a unit of 0.9 gives 3.6, rounded to
        // 4, so 1. The possible results there are 0, 0.25, 0.5, 0.75 and 1.
        return std::round((lo + unit * (hi - lo)) * 4) / 4;
    }
    // below(100) gives 0 to 99, so 30 is true for the thirty values 0 to 29.
    bool chance(int percent) { return below(100) < percent; }
    template <class T> const T& pick(const std::vector<T>& v)
    {
        // The list must not be empty: below(0) answers 0, and an empty list has no element there.
        // Callers check before they pick.
        return v[static_cast<std::size_t>(below(std::int64_t(v.size())))];
    }

private:
    std::mt19937_64 engine_;
};

// How many items of each kind to make. A grid counts as one item plus its cells, and notes takes
// whatever the other kinds leave.
struct Counts {
    int frames, connectors, images, grids, cellsPerGrid, paints, others, notes;
};

// Shares are given per 10000 items. At 10000 there are 300 frames, 2000 connectors, 500 images, 50
// grids of 21 items, 100 paints and 50 others, which leaves 6000 notes. At 100 the same shares
// give 3, 20, 5, 1, 1 and 1, and 49 notes, so the total still matches the request.
Counts countsFor(int itemCount)
{
    // lround takes halves away from zero: 50 per 10000 of 100 items is 0.5 and becomes 1.
    const auto scaled = [&](int per10k) { return static_cast<int>(std::lround(per10k * (itemCount / 10000.0))); };
    Counts c{};
    c.cellsPerGrid = 20;
    c.frames = scaled(300);
    c.connectors = scaled(2000);
    c.images = scaled(500);
    c.grids = std::min(scaled(50), itemCount / (c.cellsPerGrid + 1));
    c.paints = scaled(100);
    c.others = scaled(50);
    int rest = itemCount - c.frames - c.connectors - c.images - c.grids * (c.cellsPerGrid + 1) - c.paints - c.others;
    if (rest < 0) { // tiny boards: notes only
        c = Counts{};
        c.cellsPerGrid = 20;
        rest = itemCount;
    }
    c.notes = rest;
    return c;
}

// Held as UTF-8 and decoded by sentence(). The length of the list enters every pick, so adding a
// word changes the boards that existing seeds produce.
const std::vector<const char*> kWords = {"roadmap",   "customer", "Q3",       "launch", "review", "risk",
                                         "owner",     "budget",   "design",   "sprint", "retro",  "idea",
                                         "follow-up", "Ünïcode",  "data/ops", "goal"};
const std::vector<double> kColours = {16709957, 16777215, 12964294, 10092441, 16744192, 6710886, 15461355, 11780351};

class Generator {
public:
    Generator(int itemCount, unsigned seed, ConnectorSpread spread)
        : dice_(seed), counts_(countsFor(itemCount)), itemCount_(itemCount), seed_(seed), spread_(spread)
    {
    }

    // Meant to be called once per generator: the items are moved into the board, while the id
    // lists and position maps keep their entries.
    Board board()
    {
        Board b;
        b.schemaVersion = 1;
        b.sourceBoardID = QStringLiteral("uXjVGen%1=").arg(seed_);
        b.title = QStringLiteral("Generated board of %1 items").arg(itemCount_);
        b.team = QStringLiteral("Bench Team");
        b.sourceParentID = QStringLiteral("3074457350000000001");
        b.createdAt = QStringLiteral("2024-01-15T09:30:00.000Z");
        b.lastModifiedAt = QStringLiteral("2024-09-30T18:45:12.512Z");
        // Room for the whole board up front, grids counted with their cells, so the list does not
        // reallocate while items are added.
        items_.reserve(static_cast<std::size_t>(counts_.frames + counts_.connectors + counts_.images + counts_.notes
                                                + counts_.grids * (counts_.cellsPerGrid + 1) + counts_.paints
                                                + counts_.others));
        // The order matters: place() needs the frame ids, and both others() and connectors() pick
        // from the items that notes() and images() made attachable.
        frames();
        grids();
        notes();
        images();
        paints();
        others();
        connectors();
        b.items = std::move(items_);
        return b;
    }

private:
    // The reference points into the item list, so it holds only as long as the list does not
    // reallocate. Code that needs the item later keeps its id instead.
    BoardItem& add(const char* kind)
    {
        BoardItem item;
        item.id = static_cast<std::int64_t>(items_.size()) + 1;
        // The factor spaces the ids within a board and the seed shifts them all: item 1 with seed
        // 5 gives 3458764500000007924.
        item.miroID = QString::number(3458764500000000000LL + item.id * 7919 + seed_);
        item.setKindName(QString::fromLatin1(kind)); // named as Miro names its widget types
        items_.push_back(std::move(item));
        return items_.back();
    }

    // Each call spends one draw on the tag, so it moves the engine on even though the rest of the
    // object is constant.
    JSONObject widgetSource(const char* type)
    {
        return JSONObject{{"type", type},
                          {"createdBy", JSONObject{{"id", "3074457350000000042"}, {"type", "user"}}},
                          {"modifiedAt", "2024-09-12T08:00:00.000Z"},
                          {"tags", JSONArray{dice_.chance(30) ? JSONValue("urgent") : JSONValue("later")}}};
    }

    QString sentence(int words)
    {
        QString s;
        for (int i = 0; i < words; ++i) {
            if (i)
                s += QLatin1Char(' ');
            s += QString::fromUtf8(dice_.pick(kWords));
        }
        return s;
    }

    // One of four HTML shapes with equal chance: bold text, two paragraphs, a coloured span with a
    // link, or a list. The number n appears in all but the list.
    QString richText(std::int64_t n)
    {
        switch (dice_.below(4)) {
        case 0:
            return QStringLiteral("<p>Note <strong>%1</strong> with some words</p>").arg(n);
        case 1:
            // The two-string arg() fills %1 and %2 in one pass, and the following arg(n) takes the
            // %3 that is left.
            return QStringLiteral("<p>%1</p><p><em>%2</em> – %3</p>").arg(sentence(4), sentence(2)).arg(n);
        case 2:
            return QStringLiteral(
                       "<p><span style=\"color:#1a1a1a\">%1</span> <a href=\"https://example.com/%2\">link</a></p>")
                .arg(sentence(6))
                .arg(n);
        default:
            return QStringLiteral("<ul><li>%1</li><li>%2</li></ul>").arg(sentence(3), sentence(3));
        }
    }

    void frames()
    {
        // Three tiers: top-level frames on the canvas, children inside them,
        // grandchildren inside the children, each with a parent position.
        const int top = std::max(counts_.frames * 6 / 10, counts_.frames > 0 ? 1 : 0);
        // Of 300 frames 180 are top-level, 90 are children and 30 are grandchildren. A single
        // frame would round down to no top-level one, which the maximum above prevents, so the
        // picks from tops below have something to choose from.
        const int middle = counts_.frames * 3 / 10;
        const int bottom = counts_.frames - top - middle;
        std::vector<std::int64_t> tops, middles;
        for (int i = 0; i < top; ++i) {
            BoardItem& f = add("frame");
            f.position = ItemPosition::canvas(dice_.between(-40000, 40000), dice_.between(-30000, 30000));
            f.size = ItemSize{2400, 1600};
            f.text = QStringLiteral("<p>Frame %1</p>").arg(f.id);
            f.style = JSONObject{{"bc", dice_.pick(kColours)}, {"fs", 14}, {"tc", 6710886}};
            f.source = widgetSource("frame");
            tops.push_back(f.id);
            // A frame's position is its centre, so half of 2400 by 1600 is taken off for the
            // corner: a centre at (1000, 500) gives (-200, -300).
            const ItemPosition::Canvas& at = std::get<ItemPosition::Canvas>(f.position.value);
            frameCorner_[f.id] = {at.x - 1200, at.y - 800};
        }
        for (int i = 0; i < middle; ++i) {
            BoardItem& f = child("frame", dice_.pick(tops), 2400, 1600, 800, 600);
            middles.push_back(f.id);
        }
        // With very few frames there may be no middle tier: two frames make one top and one
        // bottom. The bottom one then goes into a top-level frame, whose larger area contains the
        // 800 by 600 assumed here.
        for (int i = 0; i < bottom; ++i)
            child("frame", dice_.pick(middles.empty() ? tops : middles), 800, 600, 300, 200);
        // The smallest frames are left out: place() puts items into an area of 800 by 600, which a
        // frame of 300 by 200 does not have.
        frameIDs_ = tops;
        frameIDs_.insert(frameIDs_.end(), middles.begin(), middles.end());
    }

    // Adds an item inside a frame of pw by ph. Its position is its centre measured from the
    // parent's top-left corner, and the range keeps all of it inside: 800 wide in 2400 gives x
    // from 400 to 2000.
    BoardItem& child(const char* kind, std::int64_t parent, double pw, double ph, double w, double h)
    {
        BoardItem& f = add(kind);
        f.parent = parent;
        const double x = dice_.between(w / 2, pw - w / 2), y = dice_.between(h / 2, ph - h / 2);
        f.position = ItemPosition::parent(x, y, QStringLiteral("frame"));
        // The parent's corner plus the centre, less half the size, gives this frame's corner on
        // the board: -200 + 1000 - 400 = 400. The parent must have been recorded before its
        // children.
        if (const auto corner = frameCorner_.find(parent); corner != frameCorner_.end())
            frameCorner_[f.id] = {corner->second.x + x - w / 2, corner->second.y + y - h / 2};
        f.size = ItemSize{w, h};
        f.text = QStringLiteral("<p>%1 %2</p>").arg(QLatin1String(kind)).arg(f.id);
        f.style = JSONObject{{"bc", dice_.pick(kColours)}, {"fs", 14}};
        f.source = widgetSource(kind);
        return f;
    }

    // Each grid is followed directly by its cells, row by row. With 20 cells in 5 columns there
    // are 4 rows.
    void grids()
    {
        const int columns = 5;
        const int rows = counts_.cellsPerGrid / columns;
        for (int g = 0; g < counts_.grids; ++g) {
            BoardItem& grid = add("grid");
            // Copied because the cells below go through add() as well; after the first of them the
            // grid is referred to by id only.
            const std::int64_t gridID = grid.id;
            grid.position = ItemPosition::canvas(dice_.between(-40000, 40000), dice_.between(-30000, 30000));
            JSONArray columnsOrder, rowsOrder;
            JSONObject columnObjects, rowObjects;
            std::vector<double> widths, heights;
            for (int c = 0; c < columns; ++c) {
                const QString id = QStringLiteral("c%1").arg(c);
                widths.push_back(c == 0 ? 160 : 120);
                // The order arrays list the ids and the objects hold the properties under the same
                // ids, so both have to use the same names, as do the cells' sources.
                columnsOrder.append(id);
                columnObjects.set(id, JSONObject{{"size", widths.back()},
                                                 {"style", JSONObject{{"textAlign", c == 0 ? "left" : "center"}}}});
            }
            for (int r = 0; r < rows; ++r) {
                const QString id = QStringLiteral("r%1").arg(r);
                heights.push_back(40);
                rowsOrder.append(id);
                JSONObject row{{"size", heights.back()}};
                if (r == 0)
                    row.set("style", JSONObject{{"backgroundColor", "#e6e6e6"}, {"textBold", true}});
                rowObjects.set(id, row);
            }
            // The grid's size is the sum of its tracks: 160 + 4 * 120 = 640 wide and 4 * 40 = 160
            // high.
            double totalW = 0, totalH = 0;
            for (double w : widths)
                totalW += w;
            for (double h : heights)
                totalH += h;
            grid.size = ItemSize{totalW, totalH};
            JSONObject source = widgetSource("grid");
            source.set("gridRoot", JSONObject{{"columnsOrder", columnsOrder},
                                              {"rowsOrder", rowsOrder},
                                              {"columns", columnObjects},
                                              {"rows", rowObjects},
                                              {"style", JSONObject{{"backgroundColor", "#ffffff"}, {"fontSize", 14}}}});
            grid.source = source;
            // x and y run along the left and top edges of the current cell, and the cell stores
            // its centre. Column 1 of row 1 starts at (160, 40) and is 120 by 40, so its centre is
            // (220, 60).
            double y = 0;
            for (int r = 0; r < rows; ++r) {
                double x = 0;
                for (int c = 0; c < columns; ++c) {
                    BoardItem& cell = add("grid_text");
                    cell.parent = gridID;
                    cell.position = ItemPosition::Grid{r, c, x + widths[std::size_t(c)] / 2,
                                                       y + heights[std::size_t(r)] / 2};
                    cell.size = ItemSize{widths[std::size_t(c)], heights[std::size_t(r)]};
                    cell.text =
                        QStringLiteral("<p>%1</p>").arg(r == 0 ? QStringLiteral("Header %1").arg(c) : sentence(2));
                    cell.style = JSONObject{{"fs", 14}, {"ta", c == 0 ? "l" : "c"}};
                    cell.source = JSONObject{{"_position", JSONObject{{"column", QStringLiteral("c%1").arg(c)},
                                                                      {"row", QStringLiteral("r%1").arg(r)}}}};
                    x += widths[std::size_t(c)];
                }
                y += heights[std::size_t(r)];
            }
        }
    }

    // Puts an item into a random frame in 40 percent of cases, otherwise on the open canvas, and
    // records its centre on the board either way for the connectors. The given size only limits
    // the position and is not stored: a text up to 600 wide is placed as if it were 300, so it can
    // reach past its frame's edge.
    void place(BoardItem& item, double w, double h)
    {
        if (!frameIDs_.empty() && dice_.chance(40)) {
            item.parent = dice_.pick(frameIDs_);
            // 800 by 600 is the size of a middle frame, and the larger top-level ones contain it
            // too, so one range serves every frame in the list.
            const double x = dice_.between(w / 2, 800 - w / 2), y = dice_.between(h / 2, 600 - h / 2);
            item.position = ItemPosition::parent(x, y, QStringLiteral("frame"));
            const auto corner = frameCorner_.find(*item.parent);
            placed_[item.id] = corner != frameCorner_.end() ? Spot{corner->second.x + x, corner->second.y + y}
                                                            : Spot{x, y};
        } else {
            const double x = dice_.between(-40000, 40000), y = dice_.between(-30000, 30000);
            item.position = ItemPosition::canvas(x, y);
            placed_[item.id] = {x, y};
        }
    }

    // An attachable item, its frame (0 for none) and where it lies on the board.
    struct Spot {
        double x = 0, y = 0;
    };
    // Side of a square in the lookup by position. Two items no more than this far apart on each
    // axis are in the same or touching squares, so a search of three by three finds them.
    static constexpr double cellSize = 1500;
    static std::int64_t cellOf(Spot p)
    {
        // The column goes in the upper 32 bits and the row in the lower. floor() keeps squares
        // either side of zero apart, where truncation would merge them. The offset keeps the row
        // positive, as a negative one would flip the upper half as well: (3200, -100) is column 2
        // and row -1, stored as 999999.
        return (std::int64_t(std::floor(p.x / cellSize)) << 32) ^ std::int64_t(std::floor(p.y / cellSize) + 1e6);
    }

    // Has to run after the notes and images are placed and before the first neighbour() call. An
    // item in a frame is entered twice, by frame and by square.
    void indexAttachable()
    {
        for (const std::int64_t id : attachable_) {
            const BoardItem& item = items_[std::size_t(id - 1)];
            const Spot p = placed_[id];
            if (item.parent)
                byFrame_[*item.parent].push_back(id);
            byCell_[cellOf(p)].push_back(id);
        }
    }

    // An item in the same frame as `from`, else one in its cell of the board or
    // a neighbouring one; none when it stands alone.
    std::optional<std::int64_t> neighbour(std::int64_t from)
    {
        // Ids start at 1 and follow the order of the list, so the item is found without a search.
        const BoardItem& item = items_[std::size_t(from - 1)];
        if (item.parent) {
            const std::vector<std::int64_t>& siblings = byFrame_[*item.parent];
            if (siblings.size() > 1)
                return dice_.pick(siblings);
        }
        // Reached by items on the canvas and by those alone in their frame. The nine squares are
        // distinct, so no candidate is listed twice.
        const Spot p = placed_[from];
        std::vector<std::int64_t> near;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (const auto cell = byCell_.find(cellOf({p.x + dx * cellSize, p.y + dy * cellSize}));
                    cell != byCell_.end())
                    for (const std::int64_t id : cell->second)
                        if (id != from)
                            near.push_back(id);
        if (near.empty())
            return std::nullopt;
        return dice_.pick(near);
    }

    void notes()
    {
        for (int i = 0; i < counts_.notes; ++i) {
            // Of ten values five make a sticker, two a text and three a shape: 6000 notes come to
            // about 3000, 1200 and 1800.
            const int which = static_cast<int>(dice_.below(10));
            if (which < 5) {
                BoardItem& n = add("sticker");
                n.size = ItemSize{199, 228};
                place(n, 199, 228);
                n.scale = dice_.chance(20) ? 1.5 : 1;
                n.text = richText(n.id);
                n.style = JSONObject{{"sbc", dice_.pick(kColours)}, {"ta", "c"}, {"tav", "m"}, {"ffn", "OpenSans"}};
                if (dice_.chance(30))
                    n.style.set("fs", 24);
                n.source = widgetSource("sticker");
                // Listing the id lets connectors and the anchored others use this item. It needs a
                // placed position by then, as the local connectors read it.
                attachable_.push_back(n.id);
            } else if (which < 7) {
                BoardItem& t = add("text");
                t.size = ItemSize{dice_.between(100, 600), 40};
                place(t, 300, 40);
                t.rotation = dice_.chance(10) ? dice_.between(-45, 45) : 0;
                t.text = richText(t.id);
                t.style = JSONObject{
                    {"fs", dice_.chance(50) ? 14 : 24}, {"ta", "l"}, {"tc", 1710618}, {"ffn", "Roboto"}, {"b", 0}};
                t.source = widgetSource("text");
                attachable_.push_back(t.id);
            } else {
                BoardItem& s = add("shape");
                s.size = ItemSize{dice_.between(80, 400), dice_.between(60, 300)};
                place(s, 200, 150);
                s.text = richText(s.id);
                const double codes[] = {3, 4, 7, 8, 12, 22};
                s.style = JSONObject{{"bc", dice_.pick(kColours)},
                                     {"bo", 1},
                                     {"st", codes[dice_.below(6)]},
                                     {"brc", 1710618},
                                     {"brw", 2},
                                     {"brr", 0},
                                     {"fs", 14},
                                     {"ta", "c"},
                                     {"tav", "m"},
                                     {"tc", 0}};
                s.source = widgetSource("shape");
                attachable_.push_back(s.id);
            }
        }
    }

    void images()
    {
        for (int i = 0; i < counts_.images; ++i) {
            BoardItem& img = add("image");
            // The picture's full size; the item shows it at a quarter, so 4000 by 3000 becomes
            // 1000 by 750.
            const double pw = dice_.between(400, 4000), ph = dice_.between(300, 3000);
            img.size = ItemSize{pw / 4, ph / 4};
            place(img, 200, 150);
            img.image = ImageResource{QString::number(3458764599000000000LL + img.id),
                                      QStringLiteral("uXjVGen%1=").arg(seed_),
                                      QStringLiteral("photo-%1.png").arg(img.id), pw, ph};
            JSONObject source = widgetSource("image");
            // The crop starts within the first quarter and covers half, so it ends by three
            // quarters and stays inside the picture: for 4000, at most 1000 + 2000 = 3000.
            source.set("crop", JSONObject{{"x", dice_.between(0, pw / 4)},
                                          {"y", dice_.between(0, ph / 4)},
                                          {"width", pw / 2},
                                          {"height", ph / 2}});
            img.source = source;
            img.style = JSONObject{{"brw", 0}};
            attachable_.push_back(img.id);
        }
    }

    // Points are drawn within the item's own 300 by 200 area. Paints are not made attachable, so
    // no connector ends on them.
    void paints()
    {
        for (int i = 0; i < counts_.paints; ++i) {
            BoardItem& p = add("paint");
            p.position = ItemPosition::canvas(dice_.between(-40000, 40000), dice_.between(-30000, 30000));
            p.size = ItemSize{300, 200};
            JSONArray points;
            for (int k = 0; k < 24; ++k)
                points.append(JSONObject{{"x", dice_.between(0, 300)}, {"y", dice_.between(0, 200)}});
            JSONObject source = widgetSource("paint");
            source.set("points", points);
            p.source = source;
            p.style = JSONObject{{"lc", dice_.pick(kColours)}, {"t", 4}, {"lo", 1}};
        }
    }

    // Alternates between two kinds. The odd ones are anchored to an attachable item and fall back
    // to a canvas position when the board has none.
    void others()
    {
        for (int i = 0; i < counts_.others; ++i) {
            BoardItem& o = add(i % 2 ? "usm" : "embed");
            if (i % 2 && !attachable_.empty())
                o.position = ItemPosition::StringIndex{dice_.pick(attachable_), i};
            else
                o.position = ItemPosition::canvas(dice_.between(-40000, 40000), dice_.between(-30000, 30000));
            o.source = widgetSource(i % 2 ? "usm" : "embed");
        }
    }

    // The two coordinates depend on the case: with an item they run from 0 to 1 in quarters,
    // without one they are a point on the board. An attached end becomes a free one if there is
    // nothing to attach to.
    ConnectorEnd end(bool attached)
    {
        if (attached && !attachable_.empty())
            return ConnectorEnd{dice_.between(0, 1), dice_.between(0, 1), dice_.pick(attachable_)};
        return ConnectorEnd{dice_.between(-40000, 40000), dice_.between(-30000, 30000), std::nullopt};
    }

    // A free end or a waypoint within `reach` points of a spot.
    JSONObject pointNear(Spot p, double reach)
    {
        return JSONObject{{"x", p.x + dice_.between(-reach, reach)}, {"y", p.y + dice_.between(-reach, reach)}};
    }

    // Ends joining nearby items (a twentieth cross the board), with waypoints
    // between them.
    Connector localConnector(int i, int roll)
    {
        if (attachable_.empty() || dice_.chance(5))
            return Connector{end(roll < 8), end(roll < 9), {}, {}};
        // From here the start is always attached. The finish is free for a roll of 8 or 9, or when
        // the item has no neighbour, and then lies within 300 points of the start on each axis.
        const std::int64_t from = dice_.pick(attachable_);
        const Spot a = placed_[from];
        const std::optional<std::int64_t> to = roll < 8 ? neighbour(from) : std::nullopt;
        const Spot b = to ? placed_[*to] : Spot{a.x + dice_.between(-300, 300), a.y + dice_.between(-300, 300)};
        const ConnectorEnd start{dice_.between(0, 1), dice_.between(0, 1), from};
        const ConnectorEnd finish = to ? ConnectorEnd{dice_.between(0, 1), dice_.between(0, 1), *to}
                                       : ConnectorEnd{b.x, b.y, std::nullopt};
        Connector c{start, finish, {}, {}};
        if (i % 5 == 0) {
            const int count = 1 + static_cast<int>(dice_.below(3));
            for (int k = 1; k <= count; ++k) {
                // Spaces the waypoints evenly between the two centres, leaving out the ends: three
                // of them sit at 0.25, 0.5 and 0.75 before each is shifted by up to 150.
                const double t = double(k) / (count + 1);
                c.waypoints.append(pointNear({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, 150));
            }
        }
        return c;
    }

    void connectors()
    {
        // The lookups are needed by local connectors only, and every attachable item exists by
        // now.
        if (spread_ == ConnectorSpread::local)
            indexAttachable();
        for (int i = 0; i < counts_.connectors; ++i) {
            BoardItem& line = add("line");
            line.position = ItemPosition::None{};
            // Most connectors join two items; some have one or both ends free.
            const int roll = static_cast<int>(dice_.below(10));
            Connector c;
            if (spread_ == ConnectorSpread::local) {
                c = localConnector(i, roll);
            } else {
                // Rolls 0 to 7 attach both ends, 8 only the finish and 9 neither, so about 80, 10
                // and 10 percent when there are items to attach to.
                c = Connector{end(roll < 8), end(roll < 9), {}, {}};
                if (i % 5 == 0) {
                    const int count = 1 + static_cast<int>(dice_.below(3));
                    for (int k = 0; k < count; ++k)
                        c.waypoints.append(
                            JSONObject{{"x", dice_.between(-40000, 40000)}, {"y", dice_.between(-30000, 30000)}});
                }
            }
            if (dice_.chance(10))
                c.captions.append(
                    JSONObject{{"text", QStringLiteral("<p>%1</p>").arg(sentence(2))}, {"position", 0.5}});
            line.connector = std::move(c);
            line.style = JSONObject{{"lc", 3355443},
                                    {"ls", 2},
                                    {"lt", i % 3 == 0 ? 2 : (i % 3 == 1 ? 0 : 1)},
                                    {"a_start", 0},
                                    {"a_end", 9}};
            line.source = widgetSource("connector");
        }
    }

    Dice dice_;
    Counts counts_;
    int itemCount_;
    unsigned seed_;
    ConnectorSpread spread_;
    // Only ever appended to, so that the item with id n stays at index n - 1.
    std::vector<BoardItem> items_;
    std::unordered_map<std::int64_t, Spot> frameCorner_; // top-left of each frame on the board
    std::unordered_map<std::int64_t, Spot> placed_;      // centre of each placed item on the board
    // Filled by indexAttachable(), so this and the next map stay empty unless the spread is local.
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byFrame_;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byCell_;
    std::vector<std::int64_t> frameIDs_;
    // Stickers, texts, shapes and images, in the order they were made; each has an entry in
    // placed_.
    std::vector<std::int64_t> attachable_;
};

} // namespace

// A negative count is treated as 0 and gives a board with its title and dates but no items.
Board generateBoard(int itemCount, unsigned seed, ConnectorSpread spread)
{
    return Generator(std::max(itemCount, 0), seed, spread).board();
}

} // namespace zuvo
