// Reading board.json into a Board, straight from simdjson's On-Demand document:
// the fixed records are read field by field (unknown keys are checked and
// dropped), free-form data becomes JSONValues. Every failure names its path.
#include "core/Model/JSON/BoardCodec.h"

#include "core/Model/JSON/OnDemandReader.h"

#include <array>
#include <bit>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace zuvo {

namespace {

namespace od = json::od;
using Kind = DecodingError::Kind;

// Names of required members, one bit each, in the order the record declares them.
class Required {
public:
    // At most eight string literals.
    explicit Required(std::initializer_list<const char*> names)
    {
        // Names past the eighth are dropped without a word and would never be checked, so a record
        // with more required members needs a larger array first.
        for (const char* name : names) {
            if (count_ < names_.size())
                names_[count_++] = name;
        }
    }
    // The bit is the position of the name in the constructor's list, so reordering a list means
    // renumbering its seen() calls. Marking the same bit twice changes nothing.
    void seen(unsigned bit) { seen_ |= 1u << bit; }
    // Reports the first missing name in declaration order. With the names "x" and "y" and only
    // seen(1) called, seen_ is 2, bit 0 is clear, and the failure names "x" under the given path.
    void check(const JSONPath& path) const
    {
        for (std::size_t bit = 0; bit < count_; ++bit) {
            if (!(seen_ & (1u << bit)))
                json::fail(Kind::keyNotFound, JSONPath::key(&path, names_[bit]),
                           QStringLiteral("No value for the key \"%1\".").arg(QLatin1String(names_[bit])));
        }
    }

private:
    // Only the pointers are kept, which is why the names have to be string literals.
    std::array<const char*, 8> names_{};
    std::size_t count_ = 0;
    unsigned seen_ = 0;
};

// The keys of a position object that name one of its cases.
enum class PositionCase { none, canvas, parent, grid, stringIndex, unknown };

// The match is exact and case-sensitive. Any other key gives unknown, which lets position() ignore
// the key without counting it as a case.
PositionCase positionCase(std::string_view key)
{
    if (key == "canvas")
        return PositionCase::canvas;
    if (key == "parent")
        return PositionCase::parent;
    if (key == "grid")
        return PositionCase::grid;
    if (key == "stringIndex")
        return PositionCase::stringIndex;
    if (key == "none")
        return PositionCase::none;
    return PositionCase::unknown;
}

// Decodes one document by recursive descent: board() reads the top object and items() its array,
// item() fills one record, and the methods below it read the nested records. Each method opens its
// object, handles the keys in whatever order they come, marks the required ones and runs the check
// once the walk is over. All of them read through the one reader r_, and each passes on the path
// for error messages and a depth that grows by one per nested object or array.
class BoardDecoder {
public:
    // Widget data repeats word for word across a board's items.
    explicit BoardDecoder(std::size_t textLength) : r_(textLength, true) {}

    // Optional members mark no bit, so when they are absent their fields simply keep the defaults
    // of a new Board.
    Board board(od::document& document)
    {
        const JSONPath top;
        od::object o = r_.object(document, top, 0);
        Board b;
        // The bits follow this list and not the order of the branches below: schemaVersion is 0,
        // sourceBoardID 1, title 2 and items 3.
        Required required{"schemaVersion", "sourceBoardID", "title", "items"};
        r_.forEachMember(o, top, [&](std::string_view key, od::value& v, const JSONPath& p) {
            if (key == "items") {
                b.items = items(v, p, 1);
                required.seen(3);
            } else if (key == "title") {
                b.title = r_.string(v, p);
                required.seen(2);
            } else if (key == "sourceBoardID") {
                b.sourceBoardID = r_.string(v, p);
                required.seen(1);
            } else if (key == "schemaVersion") {
                b.schemaVersion = r_.integer(v, p);
                required.seen(0);
            } else if (key == "team") {
                b.team = r_.optionalString(v, p);
            } else if (key == "sourceParentID") {
                b.sourceParentID = r_.optionalString(v, p);
            } else if (key == "createdAt") {
                b.createdAt = r_.optionalString(v, p);
            } else if (key == "lastModifiedAt") {
                b.lastModifiedAt = r_.optionalString(v, p);
            } else {
                r_.skip(v, p, 1);
            }
        });
        // The check has to wait for the end of the walk, because a required key may be the last
        // one in the object.
        required.check(top);
        return b;
    }

private:
    // Each element is built in place at the back of the vector and filled through a reference.
    // That reference holds only until the next emplace_back may move the storage, so item() must
    // not keep it.
    std::vector<BoardItem> items(od::value& v, const JSONPath& path, int depth)
    {
        od::array a = r_.array(v, path, depth);
        std::vector<BoardItem> result;
        r_.forEachElement(a, path, [&](od::value& element, const JSONPath& p) {
            item(element, p, depth + 1, result.emplace_back());
        });
        return result;
    }

    // Reads into `it`, which starts out default-constructed.
    void item(od::value& v, const JSONPath& path, int depth, BoardItem& it)
    {
        // An item that is not an object fails here, before any of its fields is touched.
        od::object o = r_.object(v, path, depth);
        const int inner = depth + 1;
        // These eight names fill Required completely; a ninth would be dropped by its constructor
        // and never reported as missing.
        Required required{"id", "miroID", "kind", "position", "rotation", "scale", "style", "source"};
        r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
            if (key == "id") {
                it.id = r_.integer(m, p);
                required.seen(0);
            } else if (key == "kind") {
                // This one key sets two fields, kind and otherKind, so the whole item is handed
                // over.
                kind(m, p, it);
                required.seen(2);
            } else if (key == "miroID") {
                it.miroID = r_.string(m, p);
                required.seen(1);
            } else if (key == "position") {
                it.position = position(m, p, inner);
                required.seen(3);
            } else if (key == "rotation") {
                it.rotation = r_.number(m, p);
                required.seen(4);
            } else if (key == "scale") {
                it.scale = r_.number(m, p);
                required.seen(5);
            } else if (key == "style") {
                it.style = r_.repeatedObjectValue(m, p, inner);
                required.seen(6);
            } else if (key == "source") {
                it.source = r_.value(m, p, inner);
                required.seen(7);
            } else if (key == "size") {
                // Null has to be tested before size() is called, because size() insists on an
                // object. A null and an absent key both leave the optional empty; the connector
                // and image members work the same way.
                it.size = r_.isNull(m, p) ? std::nullopt : std::optional(size(m, p, inner));
            } else if (key == "text") {
                it.text = r_.optionalString(m, p);
            } else if (key == "parent") {
                it.parent = r_.optionalInteger(m, p);
            } else if (key == "connector") {
                it.connector = r_.isNull(m, p) ? std::nullopt : std::optional(connector(m, p, inner));
            } else if (key == "image") {
                it.image = r_.isNull(m, p) ? std::nullopt : std::optional(image(m, p, inner));
            } else {
                r_.skip(m, p, inner);
            }
        });
        required.check(path);
    }

    // A drawn kind is known by its name; any other name is kept as read.
    void kind(od::value& v, const JSONPath& path, BoardItem& it)
    {
        // The name is read once and serves both fields below.
        const std::string_view name = r_.utf8String(v, path);
        it.kind = itemKindNamed(name);
        // For a kind that is known, otherKind is left empty, so it carries text only when kind is
        // ItemKind::other.
        it.otherKind = it.kind == ItemKind::other ? r_.text(name) : QString();
    }

    // Goes over the object twice: the first pass only looks at the keys, and the second decodes
    // the value of the single case found. A wrong number of cases is therefore reported before any
    // fault inside one of them.
    ItemPosition position(od::value& v, const JSONPath& path, int depth)
    {
        od::object o = r_.object(v, path, depth);
        // First collect the keys that name a case; the object must hold exactly one.
        unsigned cases = 0;
        // The values stay unread in this pass. Each case sets its own bit, so the same key met
        // twice still counts as one case.
        r_.forEachMember(o, path, [&](std::string_view key, od::value&, const JSONPath&) {
            const PositionCase c = positionCase(key);
            if (c != PositionCase::unknown)
                cases |= 1u << static_cast<unsigned>(c);
        });
        // An object with "canvas" and an unknown key has one bit set and passes; one with "canvas"
        // and "grid" has two and fails, and an empty object has none and fails as well.
        if (std::popcount(cases) != 1)
            json::fail(Kind::typeMismatch, path, QStringLiteral("Invalid number of keys found, expected one."));
        bool rewound = false;
        // On-Demand iteration only moves forward, so the object must be put back to its start
        // before its members can be walked again.
        if (auto e = o.reset().get(rewound))
            json::failSyntax(e, path);
        // The count above guarantees that a case key comes by in the second walk, so this default
        // is always overwritten.
        ItemPosition result;
        r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
            const PositionCase c = positionCase(key);
            if (c == PositionCase::unknown)
                r_.skip(m, p, depth + 1);
            else
                result = positionValues(c, m, p, depth + 1);
        });
        return result;
    }

    // Reads the object held under the case key; its path already ends in that key, so a missing
    // member is named as, for example, x inside canvas inside position. Each branch returns its
    // own struct, which converts to ItemPosition.
    ItemPosition positionValues(PositionCase c, od::value& v, const JSONPath& path, int depth)
    {
        od::object o = r_.object(v, path, depth);
        const int inner = depth + 1;
        // There is no default label, so a compiler that warns about unhandled enumerators will
        // point here when a case is added to PositionCase.
        switch (c) {
        case PositionCase::canvas: {
            ItemPosition::Canvas canvas;
            Required required{"x", "y"};
            r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
                if (key == "x") {
                    canvas.x = r_.number(m, p);
                    required.seen(0);
                } else if (key == "y") {
                    canvas.y = r_.number(m, p);
                    required.seen(1);
                } else {
                    r_.skip(m, p, inner);
                }
            });
            required.check(path);
            return canvas;
        }
        case PositionCase::parent: {
            ItemPosition::Parent parent;
            Required required{"x", "y"};
            r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
                if (key == "x") {
                    parent.x = r_.number(m, p);
                    required.seen(0);
                } else if (key == "y") {
                    parent.y = r_.number(m, p);
                    required.seen(1);
                } else if (key == "container") {
                    // The container marks no bit: a parent position without one is complete as
                    // long as x and y are there.
                    parent.container = r_.optionalString(m, p);
                } else {
                    r_.skip(m, p, inner);
                }
            });
            required.check(path);
            return parent;
        }
        case PositionCase::grid: {
            ItemPosition::Grid grid;
            // Row and column are read as integers and x and y as numbers, so a fractional row is
            // not accepted while a fractional x is.
            Required required{"row", "column", "x", "y"};
            r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
                if (key == "row") {
                    grid.row = r_.integer(m, p);
                    required.seen(0);
                } else if (key == "column") {
                    grid.column = r_.integer(m, p);
                    required.seen(1);
                } else if (key == "x") {
                    grid.x = r_.number(m, p);
                    required.seen(2);
                } else if (key == "y") {
                    grid.y = r_.number(m, p);
                    required.seen(3);
                } else {
                    r_.skip(m, p, inner);
                }
            });
            required.check(path);
            return grid;
        }
        case PositionCase::stringIndex: {
            ItemPosition::StringIndex index;
            // Both members are integers, and both must be present.
            Required required{"refID", "index"};
            r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
                if (key == "refID") {
                    index.refID = r_.integer(m, p);
                    required.seen(0);
                } else if (key == "index") {
                    index.index = r_.integer(m, p);
                    required.seen(1);
                } else {
                    r_.skip(m, p, inner);
                }
            });
            required.check(path);
            return index;
        }
        // Only none arrives here in practice, since position() skips unknown keys before calling;
        // both leave the switch for the shared ending below.
        case PositionCase::none:
        case PositionCase::unknown:
            break;
        }
        // "none" holds an empty object; members it may hold are ignored.
        r_.forEachMember(o, path, [&](std::string_view, od::value& m, const JSONPath& p) { r_.skip(m, p, inner); });
        return ItemPosition::None{};
    }

    // Expects an object, the caller having dealt with null. A size with only one of its two
    // members is an error and not a half-filled size.
    ItemSize size(od::value& v, const JSONPath& path, int depth)
    {
        od::object o = r_.object(v, path, depth);
        ItemSize s;
        Required required{"width", "height"};
        r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
            if (key == "width") {
                s.width = r_.number(m, p);
                required.seen(0);
            } else if (key == "height") {
                s.height = r_.number(m, p);
                required.seen(1);
            } else {
                r_.skip(m, p, depth + 1);
            }
        });
        required.check(path);
        return s;
    }

    // Waypoints and captions are required even when there are none, in which case they are empty
    // arrays. Their elements are kept as free-form values and are not interpreted here.
    Connector connector(od::value& v, const JSONPath& path, int depth)
    {
        od::object o = r_.object(v, path, depth);
        const int inner = depth + 1;
        Connector c;
        Required required{"start", "end", "waypoints", "captions"};
        r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
            if (key == "start") {
                c.start = end(m, p, inner);
                required.seen(0);
            } else if (key == "end") {
                c.end = end(m, p, inner);
                required.seen(1);
            } else if (key == "waypoints") {
                c.waypoints = r_.arrayValue(m, p, inner);
                required.seen(2);
            } else if (key == "captions") {
                c.captions = r_.arrayValue(m, p, inner);
                required.seen(3);
            } else {
                r_.skip(m, p, inner);
            }
        });
        required.check(path);
        return c;
    }

    // Nothing is required, so an empty object is a valid end with all three fields unset.
    ConnectorEnd end(od::value& v, const JSONPath& path, int depth)
    {
        od::object o = r_.object(v, path, depth);
        ConnectorEnd e;
        r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
            if (key == "x")
                e.x = r_.optionalNumber(m, p);
            else if (key == "y")
                e.y = r_.optionalNumber(m, p);
            else if (key == "attachedItem")
                e.attachedItem = r_.optionalInteger(m, p);
            else
                r_.skip(m, p, depth + 1);
        });
        return e;
    }

    // Only the two IDs are required; name, width and height may be missing and then stay unset.
    ImageResource image(od::value& v, const JSONPath& path, int depth)
    {
        od::object o = r_.object(v, path, depth);
        ImageResource r;
        Required required{"resourceID", "boardID"};
        r_.forEachMember(o, path, [&](std::string_view key, od::value& m, const JSONPath& p) {
            if (key == "resourceID") {
                r.resourceID = r_.string(m, p);
                required.seen(0);
            } else if (key == "boardID") {
                r.boardID = r_.string(m, p);
                required.seen(1);
            } else if (key == "name") {
                r.name = r_.optionalString(m, p);
            } else if (key == "width") {
                r.width = r_.optionalNumber(m, p);
            } else if (key == "height") {
                r.height = r_.optionalNumber(m, p);
            } else {
                r_.skip(m, p, depth + 1);
            }
        });
        required.check(path);
        return r;
    }

    // The one reader behind every method. What it holds lasts as long as the decoder, that is, for
    // a single document.
    json::OnDemandReader r_;
};

} // namespace

namespace {

// The shared second half of both entry points. The document belongs to the caller and must outlive
// this call, while the board is returned by value.
Board decodeDocument(json::OnDemandDocument& document, qsizetype size)
{
    BoardDecoder decoder(static_cast<std::size_t>(size));
    Board board = decoder.board(document.root());
    // This can run only after the root object has been read to its end. Should it fail, the
    // finished board is discarded, so text after the root object makes the whole decode fail.
    document.expectEnd();
    return board;
}

} // namespace

// Differs from decodeBoardFile only in the argument type, which selects the constructor of the
// document.
Board decodeBoard(QByteArrayView bytes)
{
    json::OnDemandDocument document(bytes);
    return decodeDocument(document, bytes.size());
}

Board decodeBoardFile(const QByteArray& bytes)
{
    // Passing the QByteArray itself matters: turning it into a view first would select the other
    // way of opening the document.
    json::OnDemandDocument document(bytes);
    return decodeDocument(document, bytes.size());
}

} // namespace zuvo
