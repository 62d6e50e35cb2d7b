// Writing a Board as board.json. The fixed records are written field by field in
// sorted key order; free-form data (styles, sources, waypoints, captions) goes
// through the generic value writer.
#include "core/Model/JSON/BoardCodec.h"

#include "core/Model/JSON/JSONWriter.h"

namespace zuvo {

namespace {

// Writes one Board into a single JSONWriter, with one method per record and small helpers for
// numbers and optional members. Output is appended in call order and nothing is sorted afterwards,
// so the order of the statements is the key order of the file. Call board() once and then finish()
// to take the bytes.
class BoardEncoder {
public:
    explicit BoardEncoder(std::size_t expectedSize) : w_(expectedSize) {}
    QByteArray finish() { return w_.finish(); }

    // A new member must be inserted at its alphabetical place, for instance between "items" and
    // "lastModifiedAt", and the decoder needs a matching branch.
    void board(const Board& b)
    {
        const JSONPath top;
        w_.beginObject();
        optionalString("createdAt", b.createdAt);
        w_.key("items");
        // Kept in a local because the path of each item is built from its address.
        const JSONPath itemsPath = JSONPath::key(&top, "items");
        w_.beginArray();
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            // Announces the next array element and has to come before anything of the item is
            // written.
            w_.element();
            item(b.items[i], JSONPath::index(&itemsPath, i));
        }
        w_.endArray();
        optionalString("lastModifiedAt", b.lastModifiedAt);
        w_.key("schemaVersion");
        w_.integer(b.schemaVersion);
        w_.key("sourceBoardID");
        w_.string(b.sourceBoardID);
        optionalString("sourceParentID", b.sourceParentID);
        optionalString("team", b.team);
        w_.key("title");
        w_.string(b.title);
        w_.endObject();
    }

private:
    // Unset optionals are left out instead of being written as null. The eight members the decoder
    // requires are written unconditionally.
    void item(const BoardItem& it, const JSONPath& path)
    {
        w_.beginObject();
        if (it.connector) {
            w_.key("connector");
            connector(*it.connector, JSONPath::key(&path, "connector"));
        }
        w_.key("id");
        w_.integer(it.id);
        if (it.image) {
            w_.key("image");
            image(*it.image, JSONPath::key(&path, "image"));
        }
        w_.key("kind");
        w_.string(it.kindName());
        w_.key("miroID");
        w_.string(it.miroID);
        if (it.parent) {
            w_.key("parent");
            w_.integer(*it.parent);
        }
        w_.key("position");
        position(it.position, JSONPath::key(&path, "position"));
        // Doubles and free-form values take a path because they can hold a non-finite number,
        // which is an error that names its place; integers and strings need none.
        number("rotation", it.rotation, path);
        number("scale", it.scale, path);
        if (it.size) {
            w_.key("size");
            // With this path a bad height is reported under "size" and not directly under the
            // item.
            const JSONPath sizePath = JSONPath::key(&path, "size");
            w_.beginObject();
            number("height", it.size->height, sizePath);
            number("width", it.size->width, sizePath);
            w_.endObject();
        }
        w_.key("source");
        w_.value(it.source, JSONPath::key(&path, "source"));
        w_.key("style");
        w_.object(it.style, JSONPath::key(&path, "style"));
        optionalString("text", it.text);
        w_.endObject();
    }

    // Writes an object with a single key naming the case, which is the form the decoder insists on
    // when it counts the case keys.
    void position(const ItemPosition& p, const JSONPath& path)
    {
        w_.beginObject();
        // The empty object is still needed, since a position without any case key would be
        // rejected on reading.
        if (p.is<ItemPosition::None>()) {
            w_.key("none");
            w_.beginObject();
            w_.endObject();
        } else if (const auto* c = p.get<ItemPosition::Canvas>()) {
            w_.key("canvas");
            const JSONPath casePath = JSONPath::key(&path, "canvas");
            w_.beginObject();
            number("x", c->x, casePath);
            number("y", c->y, casePath);
            w_.endObject();
        } else if (const auto* pp = p.get<ItemPosition::Parent>()) {
            w_.key("parent");
            const JSONPath casePath = JSONPath::key(&path, "parent");
            w_.beginObject();
            // Sorts before x and y, and is left out when unset.
            optionalString("container", pp->container);
            number("x", pp->x, casePath);
            number("y", pp->y, casePath);
            w_.endObject();
        } else if (const auto* g = p.get<ItemPosition::Grid>()) {
            w_.key("grid");
            const JSONPath casePath = JSONPath::key(&path, "grid");
            w_.beginObject();
            w_.key("column");
            w_.integer(g->column);
            w_.key("row");
            w_.integer(g->row);
            number("x", g->x, casePath);
            number("y", g->y, casePath);
            w_.endObject();
        } else if (const auto* s = p.get<ItemPosition::StringIndex>()) {
            // Both values are integers, so no path is prepared for this case.
            w_.key("stringIndex");
            w_.beginObject();
            w_.key("index");
            w_.integer(s->index);
            w_.key("refID");
            w_.integer(s->refID);
            w_.endObject();
        }
        w_.endObject();
    }

    // Captions and waypoints are written even when empty, because the decoder treats a missing one
    // as an error.
    void connector(const Connector& c, const JSONPath& path)
    {
        w_.beginObject();
        w_.key("captions");
        w_.array(c.captions, JSONPath::key(&path, "captions"));
        w_.key("end");
        end(c.end, JSONPath::key(&path, "end"));
        w_.key("start");
        end(c.start, JSONPath::key(&path, "start"));
        w_.key("waypoints");
        w_.array(c.waypoints, JSONPath::key(&path, "waypoints"));
        w_.endObject();
    }

    // With all three fields unset this gives an empty object, which the decoder reads back as the
    // same end.
    void end(const ConnectorEnd& e, const JSONPath& path)
    {
        w_.beginObject();
        if (e.attachedItem) {
            w_.key("attachedItem");
            w_.integer(*e.attachedItem);
        }
        optionalNumber("x", e.x, path);
        optionalNumber("y", e.y, path);
        w_.endObject();
    }

    void image(const ImageResource& r, const JSONPath& path)
    {
        w_.beginObject();
        w_.key("boardID");
        w_.string(r.boardID);
        optionalNumber("height", r.height, path);
        optionalString("name", r.name);
        w_.key("resourceID");
        w_.string(r.resourceID);
        optionalNumber("width", r.width, path);
        w_.endObject();
    }

    // The parent's path is extended by the key here, so callers pass the path of the enclosing
    // object and not that of the number.
    void number(const char* key, double value, const JSONPath& parent)
    {
        w_.key(key);
        w_.number(value, JSONPath::key(&parent, key));
    }

    // An unset value writes neither key nor value, but a value that is set and not finite still
    // fails.
    void optionalNumber(const char* key, const std::optional<double>& value, const JSONPath& parent)
    {
        if (value)
            number(key, *value, parent);
    }

    // The test comes before the key, as a key without a value would break the JSON. An empty
    // string that is set is still written, which keeps it apart from an unset one.
    void optionalString(const char* key, const std::optional<QString>& value)
    {
        if (!value)
            return;
        w_.key(key);
        w_.string(*value);
    }

    JSONWriter w_;
};

} // namespace

// The size given to the encoder is an estimate and not a limit on the board: ten items ask for 256
// + 10 * 1024 = 10,496 bytes.
QByteArray encodeBoard(const Board& board)
{
    // Typical items take 500 to 1,000 bytes; untouched room costs no memory.
    BoardEncoder encoder(256 + board.items.size() * 1024);
    // If a number is not finite, the exception leaves from here and finish() is never reached, so
    // no partial text is returned.
    encoder.board(board);
    return encoder.finish();
}

} // namespace zuvo
