#pragma once
// How Qt key events map onto the canvas's keys: the fixed keys it handles
// (Return, Tab, Space, the two Delete keys, Escape, the arrows), the characters
// a key types ignoring every modifier but Shift, the Ctrl shortcuts it handles
// itself, and tests for Qt's modifiers by their Qt names.
#include <QString>
#include <Qt>

#include <optional>

namespace zuvo {

enum class CanvasKey { returnKey, tab, space, deleteKey, escape, left, right, down, up, other };

// Return and keypad Enter, Tab and Backtab (Shift-Tab), Space, Backspace and
// Delete, Escape, the four arrows; every other key is `other`.
CanvasKey canvasKey(int qtKey);

// The characters of a key ignoring modifiers: a letter in lower case (upper case
// with Shift), any other printable key as Qt names it, "" for a key that types
// nothing (function keys, arrows, modifiers).
QString keyCharacters(int qtKey, Qt::KeyboardModifiers modifiers);

// The canvas's own Ctrl shortcuts.
enum class CanvasShortcut { undo, redo, selectAll, copy, paste, duplicate, zoomToFit, zoomIn, zoomOut };

// The shortcut of a key pressed with Ctrl held; none without Ctrl or for any
// other character. Z counts in either case (Shift-Ctrl-Z is redo); the other
// characters compare exactly, so Shift-Ctrl-C is not copy.
std::optional<CanvasShortcut> canvasShortcut(int qtKey, Qt::KeyboardModifiers modifiers);

inline bool hasControlModifier(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ControlModifier); }
inline bool hasAltModifier(Qt::KeyboardModifiers m) { return m.testFlag(Qt::AltModifier); }
inline bool hasMetaModifier(Qt::KeyboardModifiers m) { return m.testFlag(Qt::MetaModifier); }
inline bool hasShiftModifier(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ShiftModifier); }

} // namespace zuvo
