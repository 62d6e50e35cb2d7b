// In-place text editing: which items can be edited, opening the editor over
// an item with its text styled as the item draws it, following the text as it
// is typed (sticky notes re-fit their font), and closing the editor with or
// without writing the text into the document as one edit.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Document/Editing/ItemEditing.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Render/CanvasStyleMap.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/TextEditorPlacement.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"

#include <QApplication>

#include <algorithm>

namespace zuvo {

namespace {

constexpr double frameTitlePoints = 14;
constexpr double frameTitleFullWidth = 120; // narrower frames get a smaller title

bool isEditableKind(ItemKind kind)
{
    switch (kind) {
    case ItemKind::sticker:
    case ItemKind::text:
    case ItemKind::shape:
    case ItemKind::frame:
    case ItemKind::gridText:
        return true;
    default:
        return false;
    }
}

QString joinedText(const std::vector<TextRun>& runs)
{
    QString text;
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

} // namespace

CanvasTextEditing::CanvasTextEditing(BoardCanvasViewPrivate& d) : d_(d) {}

CanvasTextEditing::~CanvasTextEditing()
{
    isClosing_ = true;
    end(true);
}

bool CanvasTextEditing::canEdit(std::int64_t id) const
{
    if (!d_.document)
        return false;
    const CanvasLayout& layout = d_.document->layout();
    if (d_.document->isConnector(id))
        return layout.connectorPaths.find(id) != layout.connectorPaths.end();
    const BoardItem* item = d_.document->item(id);
    return item && isEditableKind(item->kind) && layout.layouts.find(id) != layout.layouts.end();
}

void CanvasTextEditing::begin(std::int64_t id)
{
    end(true); // an open edit is committed even when no new one starts
    if (!d_.document || !canEdit(id))
        return;
    if (d_.document->isConnector(id)) {
        beginCaptionEditing(id);
        return;
    }
    const BoardItem* found = d_.document->item(id);
    const auto placed = d_.document->layout().layouts.find(id);
    if (!found || placed == d_.document->layout().layouts.end())
        return;
    const BoardItem item = *found;
    const ItemLayout layout = placed->second;
    const ResolvedStyle style = d_.renderer.styleForItem(id);
    // The whole text: the editor shows its beginning and writes the rest back.
    const std::optional<QString> source = itemTextSource(item);
    const std::vector<TextRun> runs = source ? RichText::runs(*source) : std::vector<TextRun>{};

    const double size = editorFontSize(item, layout, style, runs);
    ItemTextEditor* editor = makeEditor(id);
    // The editor shows the text as the layer draws it; an empty item types in
    // its base font, colour and alignment.
    editor->loadText(runs, style, size);
    placeEditor(*editor, item, layout, size);
    attach(editor);
}

void CanvasTextEditing::end(bool commit)
{
    if (!editor_)
        return;
    // Cleared first: taking the editor away makes it lose the focus, which
    // commits through its callback; that nested call finds no editor, so a
    // cancelled edit is never written and no edit is written twice.
    ItemTextEditor* editor = editor_.data();
    editor_ = nullptr;
    const bool hadFocus = [&] {
        const QWidget* focused = QApplication::focusWidget();
        return !focused || focused == editor || editor->isAncestorOf(focused);
    }();

    if (commit && d_.document)
        writeEditedText(*editor);
    // After the commit: a draft that was saved is then saved as the board has it.
    if (d_.document)
        d_.document->endDraft();

    editor->setOnCommit({});
    editor->setOnCancel({});
    editor->setOnFormatChange({});
    editor->disconnect(&d_.view);
    editor->hide();
    // The editor may be the one running this (from one of its key or focus
    // handlers), so it goes once control is back in the event loop.
    editor->deleteLater();

    if (d_.formatState)
        d_.formatState->setToggle({});
    syncFormatState();
    if (isClosing_)
        return;
    // The keyboard comes back to the canvas unless the user gave it elsewhere.
    if (hadFocus)
        d_.view.takeKeyboardFocus();
    d_.renderer.render();
}

bool CanvasTextEditing::commitIfViewportChanged()
{
    if (!editor_ || editor_->canvasViewport() == d_.viewport)
        return false;
    end(true);
    return true;
}

// An editor that was opened and closed without a change writes nothing: the
// editor's text does not carry everything the stored HTML can (links,
// translucent colours), so writing it back unchanged could still change it.
void CanvasTextEditing::writeEditedText(const ItemTextEditor& editor)
{
    const std::int64_t id = editor.itemID();
    if (!editor.isModified())
        return;
    if (d_.document->isConnector(id)) {
        d_.document->setCaptionText(id, editor.plainText());
        return;
    }
    if (!d_.document->item(id))
        return; // removed while it was being edited
    if (const std::optional<QString> html = editor.changedHTML(d_.renderer.styleForItem(id)))
        d_.document->setText(id, *html);
}

ItemTextEditor* CanvasTextEditing::makeEditor(std::int64_t id)
{
    auto* editor = new ItemTextEditor(&d_.view);
    editor->setItemID(id);
    editor->setCanvasViewport(d_.viewport); // before loading: the text is laid out at zoom 1
    const QPointer<BoardCanvasView> canvas(&d_.view);
    editor->setOnCancel([canvas] {
        if (canvas)
            canvas->endTextEditing(false);
    });
    editor->setOnCommit([canvas] {
        if (canvas)
            canvas->endTextEditing(true);
    });
    editor->setOnFormatChange([canvas] {
        if (canvas)
            canvas->textEditing().syncFormatState();
    });
    // The view is the context: the connections end with it, and `end` drops them.
    QObject::connect(editor, &ItemTextEditor::textChanged, &d_.view, [this] { textDidChange(); });
    QObject::connect(editor, &ItemTextEditor::selectionChanged, &d_.view, [this] { syncFormatState(); });
    return editor;
}

void CanvasTextEditing::attach(ItemTextEditor* editor)
{
    editor_ = editor;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    if (d_.formatState)
        d_.formatState->setToggle([editor = QPointer<ItemTextEditor>(editor)](TextFormat format) {
            if (editor)
                editor->toggle(format);
        });
    syncFormatState();
    d_.renderer.render(); // the item's own text leaves its layer
}

double CanvasTextEditing::editorFontSize(const BoardItem& item, const ItemLayout& layout, const ResolvedStyle& style,
                                         const std::vector<TextRun>& runs) const
{
    const double zoom = d_.viewport.zoom;
    if (item.kind == ItemKind::frame)
        return frameTitlePoints * std::min(1.0, layout.size.width * zoom / frameTitleFullWidth);
    if (item.kind == ItemKind::sticker) {
        const QString text = joinedText(runs);
        return StickyTextFit::fitFontSize({layout, style, text, runs}) * layout.scale * zoom;
    }
    return style.fontSize * layout.scale * zoom;
}

void CanvasTextEditing::placeEditor(ItemTextEditor& editor, const BoardItem& item, const ItemLayout& layout,
                                    double fontSize)
{
    const ResolvedStyle style = d_.renderer.styleForItem(item.id);
    editor.place(textEditorPlacement(item.kind, layout, d_.viewport, fontSize, &style), style.vertical);
}

BoardDocument::Draft CanvasTextEditing::textDraft(const ItemTextEditor& editor)
{
    // Asked only when a save begins; by then the editor may have closed.
    const QPointer<BoardCanvasView> canvas(&d_.view);
    const QPointer<const ItemTextEditor> source(&editor);
    const std::int64_t id = editor.itemID();
    return [canvas, source, id](const BoardState& state) -> std::optional<BoardEdit> {
        if (!canvas || !source || !canvas->document() || !source->isModified())
            return std::nullopt;
        if (canvas->document()->isConnector(id))
            return planSetCaptionText(state, id, source->plainText());
        if (!state.item(id))
            return std::nullopt;
        const std::optional<QString> html = source->changedHTML(canvas->renderer().styleForItem(id));
        return html ? planSetText(state, id, *html) : std::nullopt;
    };
}

void CanvasTextEditing::textDidChange()
{
    if (!editor_ || !d_.document)
        return;
    // What is typed is a change of the board: saved with it, undone with the edit.
    if (editor_->isModified())
        d_.document->setDraft(textDraft(*editor_));
    const std::int64_t id = editor_->itemID();
    if (d_.document->isConnector(id)) {
        placeCaptionEditor(*editor_);
        return;
    }
    const BoardItem* item = d_.document->item(id);
    const auto placed = d_.document->layout().layouts.find(id);
    if (!item || placed == d_.document->layout().layouts.end())
        return;
    const ResolvedStyle style = d_.renderer.styleForItem(id);
    const BoardItem edited = *item;
    const ItemLayout layout = placed->second;
    const bool isSticker = edited.kind == ItemKind::sticker;
    const std::vector<TextRun> runs = isSticker ? editor_->textRuns(style) : std::vector<TextRun>{};
    const double size = editorFontSize(edited, layout, style, runs);
    if (isSticker)
        editor_->applyFontSize(size); // the note's text shrinks or grows to fit as it is typed
    placeEditor(*editor_, edited, layout, size);
}

void CanvasTextEditing::syncFormatState()
{
    if (!d_.formatState)
        return;
    d_.formatState->setEditing(editor_ != nullptr);
    d_.formatState->setActive(editor_ ? editor_->activeFormats() : TextFormatSet{});
}

} // namespace zuvo
