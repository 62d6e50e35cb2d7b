#pragma once
// The canvas's fixture board, written as a bundle into a temporary folder: a
// sticky note over a frame, a rectangle, an ellipse, a cloud, a text box, a
// connector with an arrowhead and a caption, a photo stored sideways with an
// orientation tag, an image without a file, a table, a kanban widget and an
// item of a kind the canvas does not know. Header-only, so that the window
// tests share it.
#include "core/Document/BoardDocument.h"
#include "core/Import/Tables/TableGridItems.h"
#include "core/Model/Files/AssetStore.h"
#include "core/Model/Board.h"
#include "core/Model/Files/BoardBundle.h"
#include "support/BoardBuilders.h"
#include "support/TempDir.h"
#include "core/Import/Kanban/KanbanLayout.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/ExifJPEG.h"
#include "core/Import/Kanban/KanbanContent.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <memory>

namespace zuvo::canvastest {

using test::canvasItem;

inline BoardItem shapeItem(std::int64_t id, double x, double y, double w, double h, int shapeCode, int colour)
{
    BoardItem item = canvasItem(id, QStringLiteral("shape"), x, y, w, h);
    item.style = JSONObject{{"st", shapeCode}, {"bc", colour}};
    return item;
}

// The upright picture: red above, blue below; 4000 × 3000.
inline QImage uprightPhoto(int width = 4000, int height = 3000)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter painter(&image);
    painter.fillRect(0, 0, width, height / 2, QColor(255, 0, 0));
    return image;
}

// A JPEG holding the photo turned a quarter left, with the EXIF tag (6) that
// says to turn it a quarter clockwise to be shown.
inline bool writeSidewaysJPEG(const QString& path, const QImage& upright)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write(jpegWithOrientation(upright.transformed(QTransform().rotate(-90)), 6, 90)) > 0;
}

namespace ids {
constexpr std::int64_t note = 10;
constexpr std::int64_t frame = 1;
constexpr std::int64_t rectangle = 20;
constexpr std::int64_t ellipse = 21;
constexpr std::int64_t cloud = 22;
constexpr std::int64_t text = 23;
constexpr std::int64_t connector = 30;
constexpr std::int64_t photo = 40;
constexpr std::int64_t missingPhoto = 41;
constexpr std::int64_t table = 50;
constexpr std::int64_t kanban = 60;
constexpr std::int64_t unknown = 70;
} // namespace ids

inline Board fixtureBoard()
{
    Board board;
    board.title = QStringLiteral("Canvas fixture");
    std::vector<BoardItem>& items = board.items;

    // The note comes first in the list, the frame after it: frames still lie below.
    BoardItem note = canvasItem(ids::note, QStringLiteral("sticker"), 200, 160, 160, 160);
    note.text = QStringLiteral("<p>Hello board</p>");
    items.push_back(note);

    BoardItem frame = canvasItem(ids::frame, QStringLiteral("frame"), 300, 200, 560, 360);
    frame.text = QStringLiteral("<p>Plan</p>");
    items.push_back(frame);

    items.push_back(shapeItem(ids::rectangle, 800, 120, 160, 100, 3, 0xFF0000));
    items.push_back(shapeItem(ids::ellipse, 1050, 120, 160, 100, 4, 0x00C000));
    items.push_back(shapeItem(ids::cloud, 1300, 120, 220, 150, 22, 0x0000FF));

    BoardItem text = canvasItem(ids::text, QStringLiteral("text"), 820, 330, 220, 80);
    text.text = QStringLiteral("<p>Some text</p>");
    text.style = JSONObject{{"bc", 0xFFC0E0}};
    items.push_back(text);

    BoardItem connector;
    connector.id = ids::connector;
    connector.miroID = QStringLiteral("m30");
    connector.kind = ItemKind::line;
    connector.position = ItemPosition::None{};
    connector.connector = Connector{ConnectorEnd{1.0, 0.5, ids::rectangle},
                                    ConnectorEnd{0.0, 0.5, ids::ellipse},
                                    {},
                                    JSONArray{JSONObject{{"text", "<p>yes</p>"}, {"position", 0.5}}}};
    connector.style = JSONObject{{"a_end", 2}, {"lc", 0x202020}, {"ls", 2}};
    items.push_back(connector);

    BoardItem photo = canvasItem(ids::photo, QStringLiteral("image"), 260, 650, 400, 300);
    photo.image = ImageResource{QStringLiteral("photo1"), QStringLiteral("b1"), QStringLiteral("Photo"), 4000.0,
                                3000.0};
    items.push_back(photo);

    BoardItem missing = canvasItem(ids::missingPhoto, QStringLiteral("image"), 620, 650, 200, 150);
    missing.image = ImageResource{QStringLiteral("missing1"), QStringLiteral("b1"), QStringLiteral("Lost picture"),
                                  800.0, 600.0};
    items.push_back(missing);

    // A table: the grid and its cells, moved under their own ids.
    std::vector<BoardItem> table = tableGridItems({QStringLiteral("Name"), QStringLiteral("Owner")},
                                                  {{QStringLiteral("Launch"), QStringLiteral("Ada")}});
    for (BoardItem& item : table) {
        item.id += ids::table - 1;
        if (item.parent)
            *item.parent += ids::table - 1;
        if (auto* canvas = item.position.get<ItemPosition::Canvas>()) {
            canvas->x += 850;
            canvas->y += 560;
        }
        items.push_back(item);
    }

    KanbanContent widget;
    KanbanContent::Card card;
    card.title = QStringLiteral("Write tests");
    widget.columns.push_back({QStringLiteral("To do"), {card}});
    widget.columns.push_back({QStringLiteral("Done"), {}});
    const Size natural = KanbanLayout::make(widget).size; // drawn at its own proportions
    BoardItem kanban = canvasItem(ids::kanban, QStringLiteral("kanban"), 1240 + natural.width / 2,
                                  560 + natural.height / 2, natural.width, natural.height);
    kanban.source = JSONObject{{"kanban", widget.jsonValue()}};
    items.push_back(kanban);

    items.push_back(canvasItem(ids::unknown, QStringLiteral("widget_foo"), 1600, 400, 160, 100));
    return board;
}

// The fixture as a bundle on disk with its document.
struct FixtureBundle {
    test::TempDir dir;
    QString bundle;
    QImage photo = uprightPhoto();
    std::unique_ptr<BoardDocument> document;
    AssetStore assets;
    int writes = 0;

    explicit FixtureBundle(Board board = fixtureBoard())
    {
        bundle = dir.file(QStringLiteral("Fixture.zuvo"));
        writeBoardBundle(board, {}, {}, bundle);
        QDir().mkpath(bundle + QStringLiteral("/assets"));
        writeSidewaysJPEG(bundle + QStringLiteral("/assets/photo1.jpg"), photo);
        assets = AssetStore(bundle + QStringLiteral("/assets"));
        const QString folder = bundle;
        document = std::make_unique<BoardDocument>(std::move(board), bundle, [this, folder](const Board& b) {
            ++writes;
            writeBoardJSON(b, folder);
        });
    }

    // Shows the fixture in a 1400 × 900 view, centred on its content at `zoom`.
    void showIn(BoardCanvasView& view, double zoom) const
    {
        view.resize(1400, 900);
        view.load(document.get(), assets);
        const Rect content = document->layout().bounds();
        view.setViewport(Viewport{{content.midX() - 700 / zoom, content.midY() - 450 / zoom}, zoom});
        view.render();
    }
};

} // namespace zuvo::canvastest
