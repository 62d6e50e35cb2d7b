// Connector captions on the canvas: the label drawn at the middle of each
// visible connector's path, and the plain-text editor that replaces it while
// the caption is edited in place.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/ConnectorCaptions.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QGraphicsTextItem>

namespace zuvo {

namespace {

// The caption editor's text: the caption font (the font cache's entry without
// a family, which the caption font fills), black, centred, no formats.
ResolvedStyle captionEditorStyle()
{
    ConnectorCaptions::baseFont();
    ResolvedStyle style = ResolvedStyle::base();
    style.fontFamily.reset();
    style.fontSize = ConnectorCaptions::fontPoints;
    style.textColor = RGBA{0, 0, 0, 1};
    style.horizontal = HorizontalAlignment::center;
    style.bold = style.italic = style.underline = style.strikethrough = false;
    return style;
}

} // namespace

bool BoardCanvasView::updateCaptions(ConnectorLayer& layer, std::int64_t id, const std::vector<Point>& path)
{
    QString text;
    if (document_)
        if (const BoardItem* item = document_->item(id); item && item->connector)
            text = captionText(*item->connector);
    const std::optional<Point> middle = polylineMidpoint(path);
    // While the caption is edited only the editor shows it.
    const bool hidden = text.isEmpty() || (textEditor_ && textEditor_->itemID() == id) || !middle
                     || !ConnectorCaptions::isLegible(viewport_.zoom, backingScale());
    CaptionKey key{hidden ? QString() : text, hidden ? std::nullopt : middle, viewport_.zoom * backingScale()};
    auto [known, isNew] = captionKeys_.try_emplace(id, key);
    const bool changed = isNew || !(known->second == key);
    known->second = std::move(key);
    if (hidden) {
        ConnectorCaptions::removeLabel(layer);
        return changed;
    }
    ConnectorCaptions::showLabel(layer, text, mapping().toQt(*middle), viewport_.zoom, backingScale());
    return changed;
}

void BoardCanvasView::beginCaptionEditing(std::int64_t id)
{
    const BoardItem* item = document_ ? document_->item(id) : nullptr;
    if (!item || !item->connector)
        return;
    QString text;
    if (const JSONArray& captions = item->connector->captions; !captions.empty())
        if (const JSONValue* html = captions[0].member(QStringLiteral("text")))
            if (const QString* string = html->asString())
                text = RichText::plainText(*string);

    ItemTextEditor* editor = makeTextEditor(id);
    // Plain, centred black text in the caption font on a white ground; what
    // is written back is the editor's plain text alone.
    std::vector<TextRun> runs;
    if (!text.isEmpty()) {
        TextRun run;
        run.text = text;
        runs.push_back(std::move(run));
    }
    editor->loadText(runs, captionEditorStyle(), ConnectorCaptions::fontPoints * viewport_.zoom);
    editor->setBackgroundBrush(QColor::fromRgbF(1, 1, 1, float(ConnectorCaptions::editorBackgroundAlpha)));
    placeCaptionEditor(*editor);
    attachTextEditor(editor);
}

void BoardCanvasView::placeCaptionEditor(ItemTextEditor& editor)
{
    if (!document_)
        return;
    const CanvasLayout& layout = document_->layout();
    const auto path = layout.connectorPaths.find(editor.itemID());
    if (path == layout.connectorPaths.end())
        return;
    const std::optional<Point> middle = polylineMidpoint(path->second);
    if (!middle)
        return;
    const double zoom = viewport_.zoom;
    TextEditorPlacement placement;
    placement.center = mapping().worldToView(*middle);
    placement.size = Size{ConnectorCaptions::editorWidth(zoom), 0};
    placement.inset = ConnectorCaptions::editorInsetX;
    placement.alignsVertically = false;
    // Laid out at the editor's width first, so that the height fits the lines.
    editor.place(placement, VerticalAlignment::top);
    placement.size.height = ConnectorCaptions::editorHeight(editor.usedTextHeight(), zoom);
    editor.place(placement, VerticalAlignment::top);
    // The text sits closer to the top edge than to the sides.
    editor.textItem()->setPos(ConnectorCaptions::editorInsetX, ConnectorCaptions::editorInsetY);
}

} // namespace zuvo
