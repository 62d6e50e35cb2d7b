/*
 * Turns Qt key codes and modifiers into the canvas's own keys, typed characters and Ctrl
 * shortcuts. The functions keep no state, so each answer depends only on its arguments.
 * `canvasShortcut` builds on `keyCharacters`: it matches on the character, whose letter case
 * already carries the Shift state, while `canvasKey` looks at the key code alone.
 */
#include "ui/Canvas/Editing/CanvasKeys.h"

#include <QChar>

namespace zuvo {

CanvasKey canvasKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CanvasKey::returnKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return CanvasKey::tab;
    case Qt::Key_Space:
        return CanvasKey::space;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return CanvasKey::deleteKey;
    case Qt::Key_Escape:
        return CanvasKey::escape;
    case Qt::Key_Left:
        return CanvasKey::left;
    case Qt::Key_Right:
        return CanvasKey::right;
    case Qt::Key_Down:
        return CanvasKey::down;
    case Qt::Key_Up:
        return CanvasKey::up;
    default:
        return CanvasKey::other;
    }
}

QString keyCharacters(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt names printable keys by their Unicode value and special keys from 0x01000000 up.
    if (qtKey <= 0 || qtKey >= Qt::Key_Escape || qtKey > 0xFFFF)
        return {};
    // The range check above keeps the code within 16 bits, so this cast loses nothing.
    const QChar character(static_cast<char16_t>(qtKey));
    // Control characters and lone surrogate halves are no text on their own, so they count as
    // typing nothing.
    if (!character.isPrint() || character.isSurrogate())
        return {};
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return hasShiftModifier(modifiers) ? QString(character.toUpper()) : QString(character.toLower());
    return QString(character);
}

std::optional<CanvasShortcut> canvasShortcut(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (!hasControlModifier(modifiers))
        return std::nullopt;
    const QString characters = keyCharacters(qtKey, modifiers);
    if (characters.isEmpty())
        return std::nullopt;
    // With Shift held the character is "Z", so an exact comparison with "z" would never reach
    // redo.
    if (characters.compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0)
        return hasShiftModifier(modifiers) ? CanvasShortcut::redo : CanvasShortcut::undo;
    if (characters == QStringLiteral("a"))
        return CanvasShortcut::selectAll;
    if (characters == QStringLiteral("c"))
        return CanvasShortcut::copy;
    if (characters == QStringLiteral("v"))
        return CanvasShortcut::paste;
    if (characters == QStringLiteral("d"))
        return CanvasShortcut::duplicate;
    if (characters == QStringLiteral("0"))
        return CanvasShortcut::zoomToFit;
    // On layouts where plus is Shift with the equals key, Qt may report either symbol, so both
    // zoom in.
    if (characters == QStringLiteral("=") || characters == QStringLiteral("+"))
        return CanvasShortcut::zoomIn;
    if (characters == QStringLiteral("-"))
        return CanvasShortcut::zoomOut;
    return std::nullopt;
}

} // namespace zuvo
