#include "ui/BoardWindow/Editor/BoardWindowStyle.h"

#include "ui/Style/PaletteQColor.h"

#include <QEvent>
#include <QWidget>

namespace zuvo {

BoardWindowStyle::BoardWindowStyle(QWidget* host)
    : QObject(host)
    , host_(host)
{
    if (host) {
        host->installEventFilter(this);
        if (host->isVisible())
            enter(host->window());
    }
}

BoardWindowStyle::~BoardWindowStyle() { leave(); }

QPalette BoardWindowStyle::lightPalette()
{
    const QColor ink = paletteQColor(PaletteColor::ink);
    const QColor secondary = paletteQColor(PaletteColor::inkSecondary);
    const QColor surface = paletteQColor(PaletteColor::surface);
    const QColor panel = paletteQColor(PaletteColor::panel);
    const QColor selected = paletteQColor(PaletteColor::selected);
    const QColor border = paletteQColor(PaletteColor::border);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, surface);
        palette.setColor(group, QPalette::WindowText, disabled ? secondary : ink);
        palette.setColor(group, QPalette::Base, surface);
        palette.setColor(group, QPalette::AlternateBase, panel);
        palette.setColor(group, QPalette::Text, disabled ? secondary : ink);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        palette.setColor(group, QPalette::Button, panel);
        palette.setColor(group, QPalette::ButtonText, disabled ? secondary : ink);
        palette.setColor(group, QPalette::BrightText, surface);
        palette.setColor(group, QPalette::Highlight, selected);
        palette.setColor(group, QPalette::HighlightedText, ink);
        palette.setColor(group, QPalette::ToolTipBase, surface);
        palette.setColor(group, QPalette::ToolTipText, ink);
        palette.setColor(group, QPalette::Light, surface);
        palette.setColor(group, QPalette::Midlight, panel);
        palette.setColor(group, QPalette::Mid, border);
        palette.setColor(group, QPalette::Dark, secondary);
        palette.setColor(group, QPalette::Shadow, ink);
    }
    return palette;
}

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
    if (window == window_)
        return;
    leave();
    if (!window)
        return;
    window_ = window;
    hadOwnPalette_ = window->testAttribute(Qt::WA_SetPalette);
    previous_ = window->palette();
    window->setPalette(lightPalette());
}

void BoardWindowStyle::leave()
{
    if (!window_)
        return;
    QWidget* window = window_;
    window_ = nullptr;
    if (hadOwnPalette_) {
        window->setPalette(previous_);
    } else {
        window->setPalette(QPalette());
        window->setAttribute(Qt::WA_SetPalette, false);
    }
}

} // namespace zuvo
