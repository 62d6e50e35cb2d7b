#pragma once
// The board window's bar of four toggle buttons (bold, italic, underline,
// strikethrough) shown while an item's text is edited in place. Each button
// shows whether its format is in force at the editor's selection and, when
// pressed, asks the shared format state to apply the format. The buttons take
// no keyboard focus, so pressing one does not end the edit.
#include "ui/Canvas/TextEditing/TextFormat.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QToolButton;

namespace zuvo {

class TextFormatState;

class TextFormatBar final : public QWidget {
    Q_OBJECT

public:
    explicit TextFormatBar(TextFormatState* state, QWidget* parent = nullptr);

    TextFormatState* state() const { return state_; }

    // The button of one format (for the window's layout and for tests).
    QToolButton* button(TextFormat format) const;

private:
    void press(TextFormat format);
    void showActive();

    QPointer<TextFormatState> state_;
    std::array<QToolButton*, allTextFormats.size()> buttons_{};
};

} // namespace zuvo
