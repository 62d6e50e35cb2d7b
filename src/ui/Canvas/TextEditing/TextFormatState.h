#pragma once
// What the canvas's in-place text editing and the board window's format bar
// share: whether an item's text is being edited, the formats in force at the
// editor's selection, and the action that applies a format in the open
// editor. The two sides never know each other, only this object. Main thread.
#include "ui/Canvas/TextEditing/TextFormat.h"

#include <QObject>

#include <functional>

namespace zuvo {

class TextFormatState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEditing READ isEditing WRITE setEditing NOTIFY isEditingChanged)

public:
    using Toggle = std::function<void(TextFormat)>;

    explicit TextFormatState(QObject* parent = nullptr);

    // Notifies only when the value changes.
    bool isEditing() const { return isEditing_; }
    void setEditing(bool editing);

    // Notifies only when the set changes.
    const TextFormatSet& active() const { return active_; }
    void setActive(const TextFormatSet& active);

    // Installed when an editor opens, removed (empty) when it closes; every
    // assignment notifies.
    const Toggle& toggle() const { return toggle_; }
    void setToggle(Toggle toggle);

    // Calls the installed action with the format; does nothing without one.
    void requestToggle(TextFormat format);

signals:
    void isEditingChanged(bool isEditing);
    void activeChanged();
    void toggleChanged();

private:
    bool isEditing_ = false;
    TextFormatSet active_;
    Toggle toggle_;
};

} // namespace zuvo
