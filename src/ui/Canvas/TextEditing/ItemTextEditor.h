#pragma once
// The text view laid over an item (or a connector's caption) while its text
// is edited in place. A plain widget cannot turn, so the editor is a small
// transparent overlay view over the canvas holding one rich-text item, placed
// and rotated like the item on screen. On top of the platform's text editing
// (typing, caret, selection, its own undo) it remembers which item it edits
// and the viewport it was opened at, reports commit, cancel and format changes
// through three callbacks that the canvas sets, and applies and reports the
// four inline formats of the format bar, also by keyboard shortcut.
#include "ui/Canvas/TextEditing/TextEditorPlacement.h"
#include "ui/Canvas/TextEditing/TextFormat.h"

#include "core/Document/Layout/Viewport.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"

#include <QGraphicsView>
#include <QSizeF>
#include <QTextCharFormat>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QGraphicsRectItem;
class QGraphicsTextItem;
class QTextDocument;

namespace zuvo {

class ItemTextEditor final : public QGraphicsView {
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    // What a key press in the editor does.
    enum class KeyAction { none, cancel, commit, bold, italic, underline, strike };

    explicit ItemTextEditor(QWidget* parent = nullptr);
    ~ItemTextEditor() override;

    // ---- What is edited

    std::int64_t itemID() const { return itemID_; }
    void setItemID(std::int64_t id) { itemID_ = id; }
    // The canvas viewport when the editor was made; origin (0, 0), zoom 1 at
    // first. (`viewport()` is the overlay's own viewport widget.)
    const Viewport& canvasViewport() const { return canvasViewport_; }
    void setCanvasViewport(const Viewport& viewport) { canvasViewport_ = viewport; }

    // Escape.
    void setOnCancel(Callback callback) { onCancel_ = std::move(callback); }
    // Ctrl+Return, and whenever the editor loses the keyboard focus (not to
    // a popup of its own, nor because its window was deactivated).
    void setOnCommit(Callback callback) { onCommit_ = std::move(callback); }
    // After every format change made through this editor.
    void setOnFormatChange(Callback callback) { onFormatChange_ = std::move(callback); }
    // A callback may end the edit: the editor is then removed with
    // deleteLater, never deleted while one of its own events is handled.

    // ---- Text

    // Replaces the text with the runs as the canvas draws them under `style`
    // at `fontSize` view points, with the caret at the end. An empty text
    // types in the item's base style. The editor then counts as unmodified
    // and its undo starts empty. The text is laid out at its size at zoom 1
    // (`fontSize` divided by the canvas viewport's zoom, so set that first)
    // and shown scaled, as the canvas draws item text. Of a huge text only a
    // beginning is shown and edited (splitEditableRuns); the rest is kept as
    // it was and given back after it.
    void loadText(const std::vector<TextRun>& runs, const ResolvedStyle& style, double fontSize);

    // The edited text as runs over the item's base style (the hidden tail included).
    std::vector<TextRun> textRuns(const ResolvedStyle& style) const;
    QString plainText() const;
    // Whether anything was typed, deleted or formatted since `loadText`
    // (undoing every change makes the editor unmodified again).
    bool isModified() const;
    // The HTML to store for the edited text, or none when the editor is
    // unmodified: an edit that changed nothing writes nothing, even where the
    // stored HTML would not come back from the runs character for character.
    std::optional<QString> changedHTML(const ResolvedStyle& style) const;

    QTextDocument* document() const;
    // Whether the text goes on past what the editor shows.
    bool hidesTail() const { return !hiddenTail_.empty(); }
    QGraphicsTextItem* textItem() const { return text_; }

    struct Range {
        int start = 0;
        int length = 0;
        bool operator==(const Range&) const = default;
    };
    Range selectedRange() const;
    // Clamped to the text; the anchor at `start`, the caret at its end.
    void setSelectedRange(int start, int length);
    // The format the next typed character gets.
    QTextCharFormat typingFormat() const;

    // ---- Formats (ItemTextEditor+Formats.cpp)

    // Applies or removes one format as its shortcut does, then reports the
    // change: on a selection, decided by its first character and made uniform
    // over the whole selection; without one, in the typing format only.
    void toggle(TextFormat format);
    // The formats at the selection's first character, or in the typing format.
    TextFormatSet activeFormats() const;
    // The font at the selection's first character or of the typing format;
    // none when the format names no font.
    std::optional<QFont> currentFont() const;

    // ---- Keyboard (ItemTextEditor+Keyboard.cpp)

    // Escape (with any modifiers) cancels; with Ctrl held and no Shift, Return
    // commits and B, I and U toggle bold, italic and underline; Ctrl+Shift+X
    // toggles strikethrough. Alt and Meta are not looked at. Anything else is
    // typing.
    static KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers);

    // ---- Geometry (ItemTextEditor+Placement.cpp)

    // Lays the editor over its box in the parent's (the canvas's) coordinates:
    // turned about the box centre, the text inset from the box's edges and,
    // when the placement says so, placed within the box by `vertical`. The
    // overlay covers the turned box and takes the pointer only inside it.
    // Placements with values that are not finite are ignored.
    void place(const TextEditorPlacement& placement, VerticalAlignment vertical);
    // Shows the text at another font size (view points) without editing it:
    // the text is scaled, so the change records no undo step and leaves the
    // editor unmodified. Sizes that are not finite or not positive are ignored.
    void applyFontSize(double fontSize);
    double fontSize() const { return documentFontSize_ * fontScale_; }

    // Height of the laid-out text in view points.
    double usedTextHeight() const;
    // Where the text starts in the box: (inset, inset + vertical offset).
    QSizeF textContainerInset() const { return containerInset_; }
    // Width the text wraps at, in view points.
    double textContainerWidth() const { return containerWidth_; }
    std::optional<TextEditorPlacement> placement() const { return placement_; }

signals:
    // The text or its formatting changed (by typing, pasting, undo or a format toggle).
    void textChanged();
    // The selection or caret moved.
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Trait { bold, italic };
    enum class Decoration { underline, strikethrough };

    void placeText();
    void noteSelection();
    // Backspace, with or without Shift.
    static bool isBackspace(const QKeyEvent& event);
    // Backspace at a caret after an emoji deletes the whole emoji (see
    // emojiBackspaceStart), as one undo step; false, deleting nothing, where the
    // text item's own Backspace deletes the same.
    bool deleteEmojiBeforeCaret();
    // Calls a callback that may end the edit and destroy this editor.
    static void call(const Callback& callback);

    QTextCharFormat currentFormat() const;
    void applyFormat(TextFormat format);
    void toggleTrait(Trait trait);
    void toggleDecoration(Decoration decoration);

    std::int64_t itemID_ = 0;
    Viewport canvasViewport_;
    Callback onCancel_;
    Callback onCommit_;
    Callback onFormatChange_;

    QGraphicsScene* scene_ = nullptr;
    QGraphicsRectItem* frame_ = nullptr; // the turned box, clipping the text
    QGraphicsTextItem* text_ = nullptr;

    double documentFontSize_ = 14;    // the size the text was loaded at
    std::vector<TextRun> hiddenTail_; // the text after what the editor shows
    double fontScale_ = 1;            // shown size / loaded size
    std::optional<TextEditorPlacement> placement_;
    VerticalAlignment vertical_ = VerticalAlignment::middle;
    QSizeF containerInset_;
    double containerWidth_ = 0;
    int lastAnchor_ = 0;
    int lastPosition_ = 0;
    bool loading_ = false;
};

} // namespace zuvo
