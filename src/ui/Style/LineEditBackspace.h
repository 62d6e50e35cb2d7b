#pragma once
// Backspace in every text field of the application deletes a whole emoji, as
// the canvas's in-place editors do (emojiBackspaceStart): QLineEdit's own
// Backspace removes one code point, leaving half a flag, a joiner without its
// emoji or a thumb without its skin tone. Other characters still lose their
// last code point, so an accent typed after a letter goes alone.
#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace zuvo {

class LineEditBackspace final : public QObject {
public:
    // Watches the application's key presses from now on; one per application.
    static void install();

    // Deletes the emoji before the caret of `edit` as one undo step, when a
    // Backspace (with or without Shift) there would delete more than one code
    // point; false, changing nothing, otherwise.
    static bool deleteEmojiBeforeCaret(QLineEdit& edit, const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace zuvo
