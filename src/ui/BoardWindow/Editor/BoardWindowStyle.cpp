/*
 * Puts the window around a host widget in the light palette while the host is shown, then restores
 * the window's palette. An event filter on the host drives enter() and leave(), which share the
 * palette saved on entry.
 */
#include "ui/BoardWindow/Editor/BoardWindowStyle.h"

#include "ui/Style/ApplicationPalette.h"

#include <QEvent>
#include <QWidget>

namespace zuvo {

BoardWindowStyle::BoardWindowStyle(QWidget* host) : QObject(host), host_(host)
{
    if (host) {
        host->installEventFilter(this);
        // A host that is already visible may send no further Show event.
        if (host->isVisible())
            enter(host->window());
    }
}

BoardWindowStyle::~BoardWindowStyle() { leave(); }

QPalette BoardWindowStyle::lightPalette() { return ApplicationPalette::light(); }

bool BoardWindowStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_) {
        switch (event->type()) {
        case QEvent::Show:
            enter(host_->window());
            break;
        case QEvent::Hide:
            leave();
            break;
        case QEvent::ParentChange:
            if (host_->isVisible())
                enter(host_->window());
            else
                leave();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BoardWindowStyle::enter(QWidget* window)
{
    // Entering twice would save the light palette as the one to restore.
    if (window == window_)
        return;
    // Only one palette is saved, so the old window is restored before another is taken.
    leave();
    if (!window)
        return;
    window_ = window;
    // This window alone: the backup window, dialogs and menus go on
    // following the desktop.
    hadOwnPalette_ = window->testAttribute(Qt::WA_SetPalette);
    previous_ = window->palette();
    // Setting a palette can set WA_SetPalette, so the flag is read first.
    window->setPalette(lightPalette());
    ApplicationPalette::setWindowAppearance(*window, Appearance::light);
}

void BoardWindowStyle::leave()
{
    if (!window_)
        return;
    QWidget* window = window_;
    window_ = nullptr;
    ApplicationPalette::setWindowAppearance(*window, std::nullopt);
    if (hadOwnPalette_) {
        window->setPalette(previous_);
    } else {
        // An empty palette lets the window inherit its colours again.
        window->setPalette(QPalette());
        window->setAttribute(Qt::WA_SetPalette, false);
    }
}

} // namespace zuvo
