#pragma once
// What the item text editor's tests share: runs made in one line, the runs
// that reading stored HTML gives back, placements by their box, a shown
// editor, and an editor loaded with runs that counts its callbacks.
#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/TextEditing/EditorText.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/TextEditorPlacement.h"

#include "core/Model/RichText/RichText.h"
#include "support/TextRunPrinting.h"

#include <QTest>

#include <vector>

namespace zuvo::test {

using Runs = std::vector<TextRun>;
using Action = ItemTextEditor::KeyAction;

inline TextRun run(const QString& text, void (*configure)(TextRun&) = nullptr)
{
    TextRun r;
    r.text = text;
    if (configure)
        configure(r);
    return r;
}

inline void bold(TextRun& r) { r.bold = true; }

// Neighbours of equal style joined, as reading the stored HTML joins them.
inline Runs merged(const Runs& runs)
{
    Runs out;
    for (const TextRun& r : runs) {
        if (!out.empty() && out.back().hasSameStyle(r))
            out.back().text += r.text;
        else
            out.push_back(r);
    }
    return out;
}
inline void italic(TextRun& r) { r.italic = true; }

// The placement of a box of `size` centred on `center`, in view points.
inline TextEditorPlacement boxAt(Point center, Size size)
{
    TextEditorPlacement p;
    p.center = center;
    p.size = size;
    return p;
}

// A shown 400 × 300 canvas with an editor holding "ab" over a 200 × 200 box at
// its centre, its text at the top.
struct ShownEditor {
    QWidget canvas;
    ItemTextEditor* editor;

    ShownEditor() : editor(new ItemTextEditor(&canvas))
    {
        canvas.resize(400, 300);
        editor->loadText({run("ab")}, {}, 14);
        editor->place(boxAt({200, 150}, {200, 200}), VerticalAlignment::top);
        canvas.show();
    }
};

// An editor loaded with runs, counting its callbacks.
struct Editor {
    ItemTextEditor editor;
    int cancels = 0;
    int commits = 0;
    int formatChanges = 0;

    explicit Editor(const Runs& runs = {}, const ResolvedStyle& style = {}, double fontSize = 14)
    {
        editor.setOnCancel([this] { ++cancels; });
        editor.setOnCommit([this] { ++commits; });
        editor.setOnFormatChange([this] { ++formatChanges; });
        editor.loadText(runs, style, fontSize);
        editor.resize(300, 200);
    }

    Runs runs(const ResolvedStyle& style = {}) const { return editor.textRuns(style); }
    void type(const QString& text) { QTest::keyClicks(&editor, text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&editor, key, modifiers);
    }
};

} // namespace zuvo::test
