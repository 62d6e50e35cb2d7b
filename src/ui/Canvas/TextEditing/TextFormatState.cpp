#include "ui/Canvas/TextEditing/TextFormatState.h"

namespace zuvo {

TextFormatState::TextFormatState(QObject* parent) : QObject(parent) {}

void TextFormatState::setEditing(bool editing)
{
    if (editing == isEditing_)
        return;
    isEditing_ = editing;
    emit isEditingChanged(editing);
}

void TextFormatState::setActive(const TextFormatSet& active)
{
    if (active == active_)
        return;
    active_ = active;
    emit activeChanged();
}

void TextFormatState::setToggle(Toggle toggle)
{
    toggle_ = std::move(toggle);
    emit toggleChanged();
}

void TextFormatState::requestToggle(TextFormat format)
{
    // A copy: the action may close the editor, which replaces the installed one.
    if (const Toggle action = toggle_)
        action(format);
}

} // namespace zuvo
