#pragma once
// Keeps the window that shows an open board in the light appearance while the
// board editor is in it: when the host widget is shown in a window, that
// window gets the light palette of the application's colours; when the host
// is hidden, moved to another window or destroyed, the window gets back the
// palette it had before. The window manager draws the window's title bar and
// buttons here, so nothing else needs restyling.
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace zuvo {

class BoardWindowStyle final : public QObject {
    Q_OBJECT

public:
    // Follows `host` (not owned; the style is a child of it).
    explicit BoardWindowStyle(QWidget* host);
    ~BoardWindowStyle() override;

    // The light palette built from the named palette colours.
    static QPalette lightPalette();

    // The window currently restyled, or null.
    QWidget* styledWindow() const { return window_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter(QWidget* window);
    void leave();

    QPointer<QWidget> host_;
    QPointer<QWidget> window_;
    QPalette previous_;
    bool hadOwnPalette_ = false;
};

} // namespace zuvo
