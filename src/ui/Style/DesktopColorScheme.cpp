/*
 * Decides between dark and light from three sources that read() collects into a plain struct: the
 * portal's setting, the GTK_THEME variable and the platform theme's palette. appearance() then
 * weighs the stored values in that order without asking the system again. The portal is asked over
 * the session bus in a blocking call, so read() can hold up its caller for a moment.
 */
#include "ui/Style/DesktopColorScheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>

namespace zuvo {

namespace {

constexpr int portalTimeoutMs = 300;

bool namesDarkVariant(const QString& theme)
{
    // Trimming and lower case let " Adwaita:Dark " match as well; a name with "dark" elsewhere, as
    // in "darkish", does not.
    const QString lower = theme.trimmed().toLower();
    return lower.endsWith(QLatin1String(":dark")) || lower.endsWith(QLatin1String("-dark"));
}

} // namespace

Appearance DesktopColorScheme::appearance() const
{
    // A missing value equals neither number, so it falls through to the next source, as 0 and
    // unknown values do.
    if (portalColorScheme == 1u)
        return Appearance::dark;
    if (portalColorScheme == 2u)
        return Appearance::light;
    if (namesDarkVariant(gtkTheme))
        return Appearance::dark;
    if (themePalette) {
        const QColor window = themePalette->color(QPalette::Active, QPalette::Window);
        const QColor text = themePalette->color(QPalette::Active, QPalette::WindowText);
        // Equal lightness counts as light.
        if (window.lightnessF() < text.lightnessF())
            return Appearance::dark;
    }
    return Appearance::light;
}

DesktopColorScheme DesktopColorScheme::read()
{
    return {readPortalColorScheme(), qEnvironmentVariable("GTK_THEME"), themePaletteNow()};
}

QPalette DesktopColorScheme::themePaletteNow()
{
    // Resetting the application's palette gives back the platform theme's.
    const QPalette current = QApplication::palette();
    // The order matters: the current palette is saved first, because this reset discards it, and
    // it is put back once the theme's has been read.
    QApplication::setPalette(QPalette());
    const QPalette theme = QApplication::palette();
    QApplication::setPalette(current);
    return theme;
}

bool DesktopColorScheme::hasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With no address in the environment, a "bus" entry in the runtime directory counts as a
    // session bus.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

std::optional<uint> DesktopColorScheme::readPortalColorScheme()
{
    if (!hasSessionBus())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Starting a portal that is not running could take many seconds.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, portalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The value comes wrapped in a variant, in one more with some portals.
    QVariant value = reply.arguments().front();
    // Unwraps as many layers as there are, so a plain number passes through untouched.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    // A value that does not convert to a number gives none, not 0, which would mean "no
    // preference".
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}

} // namespace zuvo
