// In-place text editing: which items can be edited, opening the editor over
// an item with its text styled as the item draws it, following the text as it
// is typed (sticky notes re-fit their font), and closing the editor with or
// without writing the text into the document as one edit.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Document/Editing/ItemEditing.h"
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
    case ItemKind::gridText: return true;
    default: return false;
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

bool BoardCanvasView::canEdit(std::int64_t id) const
{
    if (!document_)
        return false;
    const CanvasLayout& layout = document_->layout();
    if (document_->isConnector(id))
        return layout.connectorPaths.find(id) != layout.connectorPaths.end();
    const BoardItem* item = document_->item(id);
    return item && isEditableKind(item->kind) && layout.layouts.find(id) != layout.layouts.end();
}

void BoardCanvasView::beginTextEditing(std::int64_t id)
{
    endTextEditing(true); // an open edit is committed even when no new one starts
    if (!document_ || !canEdit(id))
        return;
    if (document_->isConnector(id)) {
        beginCaptionEditing(id);
        return;
    }
    const BoardItem* found = document_->item(id);
    const auto placed = document_->layout().layouts.find(id);
    if (!found || placed == document_->layout().layouts.end())
        return;
    const BoardItem item = *found;
    const ItemLayout layout = placed->second;
    const ResolvedStyle style = styleForItem(id);
    const std::vector<TextRun> runs = textRuns(item);

    const double size = editorFontSize(item, layout, style, runs);
    ItemTextEditor* editor = makeTextEditor(id);
    // The editor shows the text as the layer draws it; an empty item types in
    // its base font, colour and alignment.
    editor->loadText(runs, style, size);
    placeTextEditor(*editor, item, layout, size);
    attachTextEditor(editor);
}

void BoardCanvasView::endTextEditing(bool commit)
{
    if (!textEditor_)
        return;
    // Cleared first: taking the editor away makes it lose the focus, which
    // commits through its callback; that nested call finds no editor, so a
    // cancelled edit is never written and no edit is written twice.
    ItemTextEditor* editor = textEditor_.data();
    textEditor_ = nullptr;
    const bool hadFocus = [&] {
        const QWidget* focused = QApplication::focusWidget();
        return !focused || focused == editor || editor->isAncestorOf(focused);
    }();

    if (commit && document_)
        writeEditedText(*editor);
    // After the commit: a draft that was saved is then saved as the board has it.
    if (document_)
        document_->endDraft();

    editor->setOnCommit({});
    editor->setOnCancel({});
    editor->setOnFormatChange({});
    editor->disconnect(this);
    editor->hide();
    // The editor may be the one running this (from one of its key or focus
    // handlers), so it goes once control is back in the event loop.
    editor->deleteLater();

    if (formatState_)
        formatState_->setToggle({});
    syncFormatState();
    if (isClosing_)
        return;
    // The keyboard comes back to the canvas unless the user gave it elsewhere.
    if (hadFocus)
        takeKeyboardFocus();
    render();
}

BoardCanvasView::EditorRelease::~EditorRelease()
{
    view->isClosing_ = true;
    view->endTextEditing(true);
}

bool BoardCanvasView::commitTextEditingIfViewportChanged()
{
    if (!textEditor_ || textEditor_->canvasViewport() == viewport_)
        return false;
    endTextEditing(true);
    return true;
}

// An editor that was opened and closed without a change writes nothing: the
// editor's text does not carry everything the stored HTML can (links,
// translucent colours), so writing it back unchanged could still change it.
void BoardCanvasView::writeEditedText(const ItemTextEditor& editor)
{
    const std::int64_t id = editor.itemID();
    if (!editor.isModified())
        return;
    if (document_->isConnector(id)) {
        document_->setCaptionText(id, editor.plainText());
        return;
    }
    if (!document_->item(id))
        return; // removed while it was being edited
    if (const std::optional<QString> html = editor.changedHTML(styleForItem(id)))
        document_->setText(id, *html);
}

ItemTextEditor* BoardCanvasView::makeTextEditor(std::int64_t id)
{
    auto* editor = new ItemTextEditor(this);
    editor->setItemID(id);
    editor->setCanvasViewport(viewport_); // before loading: the text is laid out at zoom 1
    const QPointer<BoardCanvasView> canvas(this);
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
            canvas->syncFormatState();
    });
    connect(editor, &ItemTextEditor::textChanged, this, &BoardCanvasView::textDidChange);
    connect(editor, &ItemTextEditor::selectionChanged, this, &BoardCanvasView::syncFormatState);
    return editor;
}

void BoardCanvasView::attachTextEditor(ItemTextEditor* editor)
{
    textEditor_ = editor;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    if (formatState_)
        formatState_->setToggle([editor = QPointer<ItemTextEditor>(editor)](TextFormat format) {
            if (editor)
                editor->toggle(format);
        });
    syncFormatState();
    render(); // the item's own text leaves its layer
}

double BoardCanvasView::editorFontSize(const BoardItem& item, const ItemLayout& layout, const ResolvedStyle& style,
                                       const std::vector<TextRun>& runs) const
{
    const double zoom = viewport_.zoom;
    if (item.kind == ItemKind::frame)
        return frameTitlePoints * std::min(1.0, layout.size.width * zoom / frameTitleFullWidth);
    if (item.kind == ItemKind::sticker) {
        const QString text = joinedText(runs);
        return StickyTextFit::fitFontSize({layout, style, text, runs}) * layout.scale * zoom;
    }
    return style.fontSize * layout.scale * zoom;
}

void BoardCanvasView::placeTextEditor(ItemTextEditor& editor, const BoardItem& item, const ItemLayout& layout,
                                      double fontSize)
{
    const ResolvedStyle style = styleForItem(item.id);
    editor.place(textEditorPlacement(item.kind, layout, viewport_, fontSize, &style), style.vertical);
}

BoardDocument::Draft BoardCanvasView::textDraft(const ItemTextEditor& editor)
{
    // Asked only when a save begins; by then the editor may have closed.
    const QPointer<BoardCanvasView> canvas(this);
    const QPointer<const ItemTextEditor> source(&editor);
    const std::int64_t id = editor.itemID();
    return [canvas, source, id](const BoardState& state) -> std::optional<BoardEdit> {
        if (!canvas || !source || !canvas->document_ || !source->isModified())
            return std::nullopt;
        if (canvas->document_->isConnector(id))
            return planSetCaptionText(state, id, source->plainText());
        if (!state.item(id))
            return std::nullopt;
        const std::optional<QString> html = source->changedHTML(canvas->styleForItem(id));
        return html ? planSetText(state, id, *html) : std::nullopt;
    };
}

void BoardCanvasView::textDidChange()
{
    if (!textEditor_ || !document_)
        return;
    // What is typed is a change of the board: saved with it, undone with the edit.
    if (textEditor_->isModified())
        document_->setDraft(textDraft(*textEditor_));
    const std::int64_t id = textEditor_->itemID();
    if (document_->isConnector(id)) {
        placeCaptionEditor(*textEditor_);
        return;
    }
    const BoardItem* item = document_->item(id);
    const auto placed = document_->layout().layouts.find(id);
    if (!item || placed == document_->layout().layouts.end())
        return;
    const ResolvedStyle style = styleForItem(id);
    const BoardItem edited = *item;
    const ItemLayout layout = placed->second;
    const bool isSticker = edited.kind == ItemKind::sticker;
    const std::vector<TextRun> runs = isSticker ? textEditor_->textRuns(style) : std::vector<TextRun>{};
    const double size = editorFontSize(edited, layout, style, runs);
    if (isSticker)
        textEditor_->applyFontSize(size); // the note's text shrinks or grows to fit as it is typed
    placeTextEditor(*textEditor_, edited, layout, size);
}

void BoardCanvasView::syncFormatState()
{
    if (!formatState_)
        return;
    formatState_->setEditing(textEditor_ != nullptr);
    formatState_->setActive(textEditor_ ? textEditor_->activeFormats() : TextFormatSet{});
}

} // namespace zuvo
