#pragma once
// The web view of the backup: a Miro page that can be locked against the
// user's input while a board is being copied. The lock is an event filter on
// the widgets that take the view's input (its focus proxy), which drops mouse,
// wheel, key, touch, drag and context-menu events; the page's editing actions
// are refused as well. selectAllContent sends Ctrl+A past the lock.
#include <QEvent>
#include <QWebEngineView>

namespace zuvo {

class MiroWebPage;

class MiroBackupWebView : public QWebEngineView {
    Q_OBJECT

public:
    explicit MiroBackupWebView(MiroWebPage* page, QWidget* parent = nullptr);

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

    // Shows `page` in place of the current one, with the view's lock; the
    // caller owns both.
    void setMiroPage(MiroWebPage* page);

    // Focuses the view and sends it Ctrl+A, as if typed; nothing when the
    // view is in no shown window.
    void selectAllContent();
    // Drops the keyboard focus when the view (or its proxy) holds it.
    void resignFocus();

    // Whether the lock drops this event type.
    static bool isUserInput(QEvent::Type type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchInputWidgets();

    MiroWebPage* page_;
    bool locked_ = false;
    bool bypass_ = false;
};

} // namespace zuvo
