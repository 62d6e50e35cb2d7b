// The keys that press a keyboard-focused button, shared by the tests of every
// button that takes the keyboard: Return, Enter and Space press once per press
// of the key, a held key's repeats and other keys press nothing.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <string>

namespace zuvo::test {

struct KeyPressCase {
    Qt::Key key;
    bool autoRepeat;
    int clicks;

    std::string describe() const
    {
        return QKeySequence(key).toString().toStdString() + (autoRepeat ? " repeated" : "");
    }
};

inline constexpr KeyPressCase keyPressCases[] = {
    {Qt::Key_Return, false, 1}, {Qt::Key_Enter, false, 1}, {Qt::Key_Space, false, 1},  {Qt::Key_Return, true, 0},
    {Qt::Key_Enter, true, 0},   {Qt::Key_A, false, 0},     {Qt::Key_Escape, false, 0},
};

// A press and release of the key sent straight to the widget.
inline void pressKey(QWidget& target, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &press);
    QCoreApplication::sendEvent(&target, &release);
}

} // namespace zuvo::test
