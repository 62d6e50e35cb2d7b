#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include "ui/Canvas/TextEditing/DocumentFormatRuns.h"
#include "ui/Canvas/TextEditing/EditorText.h"

#include "ui/Canvas/Text/FontSize.h"

#include "core/Model/RichText/RichText.h"

#include <QFocusEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QStyleOptionGraphicsItem>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// The turned box over the item. It clips the text to the box and passes
// pointer presses anywhere in the box to the text, which puts the caret at
// the nearest character, as a text view does over its whole frame.
class EditorBox final : public QGraphicsRectItem {
public:
    QGraphicsTextItem* text = nullptr;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { forward(event); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override { forward(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override { forward(event); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override { forward(event); }

private:
    void forward(QGraphicsSceneMouseEvent* event)
    {
        if (!text || !scene()) {
            event->ignore();
            return;
        }
        event->setPos(text->mapFromScene(event->scenePos()));
        event->setLastPos(text->mapFromScene(event->lastScenePos()));
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            event->setButtonDownPos(button, text->mapFromScene(event->buttonDownScenePos(button)));
        scene()->sendEvent(text, event);
        event->accept();
    }
};

// The editable text. Qt outlines a focused or selected text item with a dashed
// rectangle; the editor lies over the item's own box, so the text is drawn
// without it.
class FramelessTextItem final : public QGraphicsTextItem {
public:
    using QGraphicsTextItem::QGraphicsTextItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QGraphicsTextItem::paint(painter, &plain, widget);
    }
};

} // namespace

ItemTextEditor::ItemTextEditor(QWidget* parent) : QGraphicsView(parent)
{
    // Made here, not among the member initialisers: adding the scene as a
    // child already sends this view events, which read the members.
    scene_ = new QGraphicsScene(this);
    // A transparent overlay: no frame, no scroll bars, no background of its own.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(0, 0, 0, 0);
    setScene(scene_);

    // A press that reaches no item does not take the focus from the text.
    scene_->setStickyFocus(true);

    auto* box = new EditorBox;
    frame_ = box;
    frame_->setPen(Qt::NoPen);
    frame_->setBrush(Qt::NoBrush);
    frame_->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    scene_->addItem(frame_);

    text_ = new FramelessTextItem(frame_);
    text_->setTextInteractionFlags(Qt::TextEditorInteraction);
    text_->document()->setDocumentMargin(0);
    text_->document()->setUndoRedoEnabled(true);
    text_->setFocus();
    box->text = text_;

    connect(text_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!loading_)
            emit textChanged();
    });
}

ItemTextEditor::~ItemTextEditor()
{
    // The scene with the text is deleted after this part of the editor is
    // gone: nothing it reports may reach the editor on the way.
    disconnect(text_->document(), nullptr, this, nullptr);
}

void ItemTextEditor::call(const Callback& callback)
{
    // A copy, because the callback may end the edit and replace or clear the
    // stored callback while it runs.
    if (const Callback copy = callback)
        copy();
}

// ---- Text

void ItemTextEditor::loadText(const std::vector<TextRun>& runs, const ResolvedStyle& style, double fontSize)
{
    // The document holds the text at its size at zoom 1, laid out as the
    // canvas lays out item text, and is shown scaled by the zoom; a size fonts
    // cannot be made at is scaled further.
    const double shown = std::isfinite(fontSize) && fontSize > 0 ? fontSize : ResolvedStyle::base().fontSize;
    const double zoom = std::isfinite(canvasViewport_.zoom) && canvasViewport_.zoom > 0 ? canvasViewport_.zoom : 1;
    documentFontSize_ = sanitizedFontSize(shown / zoom, ResolvedStyle::base().fontSize);
    fontScale_ = shown / documentFontSize_;

    loading_ = true;
    QTextDocument& document = *text_->document();
    EditableRuns split = splitEditableRuns(runs);
    hiddenTail_ = std::move(split.tail);
    loadEditorDocument(document, split.shown, style, documentFontSize_);
    QTextCursor caret(&document);
    caret.movePosition(QTextCursor::End);
    if (document.isEmpty())
        caret.setCharFormat(editorTypingFormat(style, documentFontSize_));
    text_->setTextCursor(caret);
    document.setModified(false);
    loading_ = false;

    placeText();
    noteSelection();
}

std::vector<TextRun> ItemTextEditor::textRuns(const ResolvedStyle& style) const
{
    std::vector<TextRun> runs = documentTextRuns(*text_->document(), style);
    runs.insert(runs.end(), hiddenTail_.begin(), hiddenTail_.end());
    return runs;
}

QString ItemTextEditor::plainText() const
{
    QString text = text_->document()->toPlainText();
    for (const TextRun& run : hiddenTail_)
        text += run.text;
    return text;
}

bool ItemTextEditor::isModified() const { return text_->document()->isModified(); }

std::optional<QString> ItemTextEditor::changedHTML(const ResolvedStyle& style) const
{
    if (!isModified())
        return std::nullopt;
    return RichText::html(textRuns(style));
}

QTextDocument* ItemTextEditor::document() const { return text_->document(); }

ItemTextEditor::Range ItemTextEditor::selectedRange() const
{
    const QTextCursor cursor = text_->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void ItemTextEditor::setSelectedRange(int start, int length)
{
    const int end = documentTextLength(*text_->document());
    start = std::clamp(start, 0, end);
    length = std::clamp(length, 0, end - start);
    QTextCursor cursor = text_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    text_->setTextCursor(cursor);
    noteSelection();
}

QTextCharFormat ItemTextEditor::typingFormat() const
{
    QTextCursor cursor = text_->textCursor();
    if (cursor.hasSelection())
        cursor.clearSelection(); // (this also forgets a typing format set at the caret)
    return cursor.charFormat();
}

void ItemTextEditor::noteSelection()
{
    if (!text_)
        return; // still being built
    const QTextCursor cursor = text_->textCursor();
    if (cursor.anchor() == lastAnchor_ && cursor.position() == lastPosition_)
        return;
    lastAnchor_ = cursor.anchor();
    lastPosition_ = cursor.position();
    emit selectionChanged();
}

// ---- Events

namespace {

// Scrolling and pinching over the editor belong to the canvas below it,
// which pans or zooms (and so ends the edit).
bool isCanvasNavigation(const QEvent* event)
{
    return event->type() == QEvent::Wheel || event->type() == QEvent::NativeGesture;
}

} // namespace

bool ItemTextEditor::event(QEvent* event)
{
    if (isCanvasNavigation(event)) {
        event->ignore();
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The editor's own keys come before the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyAction(key->key(), key->modifiers()) != KeyAction::none) {
            event->accept();
            return true;
        }
    }
    const QPointer<ItemTextEditor> alive(this);
    const bool handled = QGraphicsView::event(event);
    if (alive)
        noteSelection();
    return handled;
}

bool ItemTextEditor::viewportEvent(QEvent* event)
{
    if (isCanvasNavigation(event)) {
        event->ignore();
        return false;
    }
    const QPointer<ItemTextEditor> alive(this);
    const bool handled = QGraphicsView::viewportEvent(event);
    if (alive)
        noteSelection();
    return handled;
}

void ItemTextEditor::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    // The editor's context menu and a deactivated window take the focus only
    // for a while: the edit goes on when it comes back.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    call(onCommit_);
}

} // namespace zuvo
