// Editing a connector's caption in place: the plain-text editor that replaces
// the caption's label at the middle of the connector's path.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/ConnectorCaptions.h"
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

void CanvasTextEditing::beginCaptionEditing(std::int64_t id)
{
    const BoardItem* item = d_.document ? d_.document->item(id) : nullptr;
    if (!item || !item->connector)
        return;
    QString text;
    if (const JSONArray& captions = item->connector->captions; !captions.empty())
        if (const JSONValue* html = captions[0].member(QStringLiteral("text")))
            if (const QString* string = html->asString())
                text = RichText::plainText(*string);

    ItemTextEditor* editor = makeEditor(id);
    // Plain, centred black text in the caption font on a white ground; what
    // is written back is the editor's plain text alone.
    std::vector<TextRun> runs;
    if (!text.isEmpty()) {
        TextRun run;
        run.text = text;
        runs.push_back(std::move(run));
    }
    editor->loadText(runs, captionEditorStyle(), ConnectorCaptions::fontPoints * d_.viewport.zoom);
    editor->setBackgroundBrush(QColor::fromRgbF(1, 1, 1, float(ConnectorCaptions::editorBackgroundAlpha)));
    placeCaptionEditor(*editor);
    attach(editor);
}

void CanvasTextEditing::placeCaptionEditor(ItemTextEditor& editor)
{
    if (!d_.document)
        return;
    const CanvasLayout& layout = d_.document->layout();
    const auto path = layout.connectorPaths.find(editor.itemID());
    if (path == layout.connectorPaths.end())
        return;
    const std::optional<Point> middle = polylineMidpoint(path->second);
    if (!middle)
        return;
    const double zoom = d_.viewport.zoom;
    TextEditorPlacement placement;
    placement.center = d_.view.mapping().worldToView(*middle);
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
