#pragma once
// Pop-up menus from the keyboard, for every window: a menu opened by a key
// (Return or Space on a menu button, the Menu key) opens with its first item
// highlighted, so the arrows and Return work at once and a reader announces
// the item; a menu opened by the pointer opens with none, as usual. Shift+F10
// asks the focused widget for its context menu as the Menu key does.
#include <QObject>

namespace zuvo {

class KeyboardMenus final : public QObject {
public:
    // Watches the application's input from now on; one per application.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    void highlightFirstItem(QObject* menu);
    bool lastInputWasKey_ = false;
};

} // namespace zuvo
