#include "ui/Style/ApplicationPalette.h"

#include "ui/Style/DesktopColorScheme.h"
#include "ui/Style/PaletteQColor.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zuvo {

namespace {

struct State {
    Appearance desktop = Appearance::light;
    int lightHolds = 0;
    bool following = false;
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
    show(s.lightHolds > 0 ? Appearance::light : s.desktop);
}

Appearance ApplicationPalette::desktopAppearance() { return state().desktop; }

// Holds change the application's colours only once it follows the desktop
// (apply); before that, the application's palette is left as it is.
void ApplicationPalette::holdLight()
{
    State& s = state();
    if (s.lightHolds++ == 0 && s.following)
        show(Appearance::light);
}

void ApplicationPalette::releaseLight()
{
    State& s = state();
    if (s.lightHolds == 0)
        return;
    if (--s.lightHolds == 0 && s.following)
        show(s.desktop);
}

void ApplicationPalette::followDesktop()
{
    State& s = state();
    s.desktop = DesktopColorScheme::read().appearance();
    if (s.lightHolds == 0)
        show(s.desktop);
}

void ApplicationPalette::show(Appearance appearance)
{
    const Appearance before = paletteAppearance();
    setPaletteAppearance(appearance);
    QApplication::setPalette(forAppearance(appearance));
    if (before == appearance)
        return;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->testAttribute(Qt::WA_SetPalette))
            translateOwnPalette(*widget, before, appearance);
        widget->update();
    }
}

} // namespace zuvo

#include "ApplicationPalette.moc"
