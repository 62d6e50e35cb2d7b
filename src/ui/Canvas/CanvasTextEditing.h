#pragma once
// The canvas view's in-place text editing: which items can be edited, opening
// the editor over an item (or a connector's caption) with its text styled as
// the item draws it, following the text as it is typed (sticky notes re-fit
// their font), and closing the editor with or without writing the text into
// the document as one edit.
#include "core/Document/BoardDocument.h"
#include "core/Model/BoardItem.h"
#include "core/Model/RichText/TextRun.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QPointer>

#include <cstdint>
#include <vector>

namespace zuvo {

class BoardCanvasViewPrivate;
struct ItemLayout;

class CanvasTextEditing {
public:
    explicit CanvasTextEditing(BoardCanvasViewPrivate& d);
    // Writes an open edit (nothing rendered) while the view is being
    // destroyed, before its child editor goes and could call back into it.
    ~CanvasTextEditing();
    CanvasTextEditing(const CanvasTextEditing&) = delete;
    CanvasTextEditing& operator=(const CanvasTextEditing&) = delete;

    // The open in-place text editor, or null.
    ItemTextEditor* editor() const { return editor_.data(); }
    // Whether an in-place edit can start on the id: an item of a kind with
    // text (sticky note, text, shape, frame, table cell) that is placed, or a
    // connector with a routed path (its caption).
    bool canEdit(std::int64_t id) const;
    // Commits any open edit, then opens the editor over the item (or over the
    // connector's caption) when it can be edited.
    void begin(std::int64_t id);
    // Closes an open in-place text edit; nothing while none is open.
    void end(bool commit);
    // Commits and closes an open edit when the viewport differs from the one
    // it was opened at; true when it did. The places that change the viewport
    // call it (before they render), so a render pass never ends an edit.
    bool commitIfViewportChanged();
    // Copies the open editor's state into the shared format state.
    void syncFormatState();

private:
    ItemTextEditor* makeEditor(std::int64_t id);
    void attach(ItemTextEditor* editor);
    double editorFontSize(const BoardItem& item, const ItemLayout& layout, const ResolvedStyle& style,
                          const std::vector<TextRun>& runs) const;
    void placeEditor(ItemTextEditor& editor, const BoardItem& item, const ItemLayout& layout, double fontSize);
    void textDidChange();
    // The editor's text as the document saves it while the edit is open.
    BoardDocument::Draft textDraft(const ItemTextEditor& editor);
    void writeEditedText(const ItemTextEditor& editor);
    // Connector captions (CanvasTextEditing+Captions.cpp).
    void beginCaptionEditing(std::int64_t id);
    void placeCaptionEditor(ItemTextEditor& editor);

    BoardCanvasViewPrivate& d_;
    QPointer<ItemTextEditor> editor_;
    bool isClosing_ = false;
};

} // namespace zuvo
