#include "ui/Style/ApplicationPalette.h"

#include "ui/Style/DesktopColorScheme.h"
#include "ui/Style/PaletteQColor.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace zuvo {

namespace {

struct WindowAppearance {
    QPointer<QWidget> window;
    Appearance appearance;
};

struct State {
    Appearance desktop = Appearance::light;
    // What show() put up last: the appearance of every window without its own.
    Appearance shown = Appearance::light;
    bool following = false;
    std::vector<WindowAppearance> windows;
    QObject* eventScope = nullptr;
};

State& state()
{
    static State current;
    return current;
}

// Watches for the desktop changing its mind: the platform theme's change
// event and the portal's signal. Several arrive for one change: one read.
class DesktopWatcher final : public QObject {
    Q_OBJECT

public:
    explicit DesktopWatcher(QObject* parent) : QObject(parent)
    {
        timer_.setSingleShot(true);
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [] { ApplicationPalette::followDesktop(); });
        qApp->installEventFilter(this);
        if (DesktopColorScheme::hasSessionBus())
            QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
                                                  QStringLiteral("org.freedesktop.portal.Settings"),
                                                  QStringLiteral("SettingChanged"), this,
                                                  SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ThemeChange && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            timer_.start();
        return QObject::eventFilter(watched, event);
    }

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant&)
    {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            timer_.start();
    }

private:
    QTimer timer_;
};

// A widget's own colours that are palette colours of `from` become those of `to`.
void translateOwnPalette(QWidget& widget, Appearance from, Appearance to)
{
    QPalette palette = widget.palette();
    bool changed = false;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (!palette.isBrushSet(g, r))
                continue;
            const QRgb value = palette.color(g, r).rgba();
            for (PaletteColor color : allPaletteColors) {
                if (paletteQColor(color, from).rgba() == value) {
                    palette.setColor(g, r, paletteQColor(color, to));
                    changed = true;
                    break;
                }
            }
        }
    }
    if (changed)
        widget.setPalette(palette);
}

// The colours of the widgets of `window` (not of its dialogs, which are
// windows of their own) set for themselves, from one appearance to another.
void translateWindow(QWidget& window, Appearance from, Appearance to)
{
    if (from == to)
        return;
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        if (widget->window() == &window && widget->testAttribute(Qt::WA_SetPalette))
            translateOwnPalette(*widget, from, to);
    if (window.testAttribute(Qt::WA_SetPalette))
        translateOwnPalette(window, from, to);
    window.update();
    for (QWidget* widget : widgets)
        widget->update();
}

// Before each event, the named colours are those of the receiver's window, so
// that what a widget paints or builds while it handles the event matches its
// window. A widget made while another window's event ran has its colours
// turned to its own window's as it is first shown (polished); the named
// colours differ in every value, so turning colours already right does nothing.
class WindowAppearanceScope final : public QObject {
public:
    explicit WindowAppearanceScope(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const State& s = state();
        if (s.windows.empty())
            return false;
        if (!watched->isWidgetType()) {
            setPaletteAppearance(s.shown);
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const Appearance appearance = ApplicationPalette::appearanceOf(*widget);
        setPaletteAppearance(appearance);
        if (event->type() == QEvent::Polish && widget->testAttribute(Qt::WA_SetPalette)) {
            // Made while another window's event ran, its colours may be that
            // window's: they turn to the colours of its own.
            const Appearance other = appearance == Appearance::light ? Appearance::dark : Appearance::light;
            translateOwnPalette(*widget, other, appearance);
        }
        return false;
    }
};

} // namespace

QPalette ApplicationPalette::light() { return forAppearance(Appearance::light); }

QPalette ApplicationPalette::dark() { return forAppearance(Appearance::dark); }

QPalette ApplicationPalette::forAppearance(Appearance appearance)
{
    const QColor ink = paletteQColor(PaletteColor::ink, appearance);
    const QColor secondary = paletteQColor(PaletteColor::inkSecondary, appearance);
    const QColor surface = paletteQColor(PaletteColor::surface, appearance);
    const QColor panel = paletteQColor(PaletteColor::panel, appearance);
    const QColor selected = paletteQColor(PaletteColor::selected, appearance);
    const QColor border = paletteQColor(PaletteColor::border, appearance);
    const QColor accent = paletteQColor(PaletteColor::accent, appearance);
    // Derived from one appearance's colours alone, so no role keeps a desktop theme's value.
    QPalette palette(panel, surface);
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
        palette.setColor(group, QPalette::Light, appearance == Appearance::light ? surface : border);
        palette.setColor(group, QPalette::Midlight, panel);
        palette.setColor(group, QPalette::Mid, border);
        palette.setColor(group, QPalette::Dark, secondary);
        palette.setColor(group, QPalette::Shadow, appearance == Appearance::light ? ink : QColor(Qt::black));
        palette.setColor(group, QPalette::Link, accent);
        palette.setColor(group, QPalette::LinkVisited, accent);
    }
    return palette;
}

void ApplicationPalette::apply()
{
    State& s = state();
    // Read before the first palette of our own hides the theme's.
    s.desktop = DesktopColorScheme::read().appearance();
    if (!s.following && qApp) {
        s.following = true;
        new DesktopWatcher(qApp);
    }
    show(s.desktop);
}

Appearance ApplicationPalette::desktopAppearance() { return state().desktop; }

void ApplicationPalette::followDesktop()
{
    State& s = state();
    s.desktop = DesktopColorScheme::read().appearance();
    show(s.desktop);
}

void ApplicationPalette::show(Appearance appearance)
{
    State& s = state();
    const Appearance before = s.shown;
    s.shown = appearance;
    setPaletteAppearance(appearance);
    QApplication::setPalette(forAppearance(appearance));
    if (before == appearance)
        return;
    for (QWidget* widget : QApplication::allWidgets()) {
        // A window that keeps its own appearance keeps its colours too.
        if (widget->testAttribute(Qt::WA_SetPalette) && appearanceOf(*widget) == appearance)
            translateOwnPalette(*widget, before, appearance);
        widget->update();
    }
}

Appearance ApplicationPalette::shownAppearance() { return state().shown; }

void ApplicationPalette::setWindowAppearance(QWidget& window, std::optional<Appearance> appearance)
{
    State& s = state();
    auto& windows = s.windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const WindowAppearance& w) { return !w.window; }),
                  windows.end());
    const Appearance before = appearanceOf(window);
    windows.erase(
        std::remove_if(windows.begin(), windows.end(), [&](const WindowAppearance& w) { return w.window == &window; }),
        windows.end());
    if (appearance)
        windows.push_back({&window, *appearance});
    if (!s.eventScope && qApp)
        s.eventScope = new WindowAppearanceScope(qApp);
    translateWindow(window, before, appearanceOf(window));
    if (windows.empty())
        setPaletteAppearance(s.shown);
}

Appearance ApplicationPalette::appearanceOf(const QWidget& widget)
{
    const State& s = state();
    const QWidget* window = widget.window();
    for (const WindowAppearance& w : s.windows)
        if (w.window == window)
            return w.appearance;
    return s.shown;
}

} // namespace zuvo

#include "ApplicationPalette.moc"
