/*
 * Keeps each setting as one key of a QSettings store that the object owns, and converts between
 * the stored QVariant and the type a caller wants. The constructors and inFile() differ only in
 * which store they open; after that, setters go straight to setValue() and getters to value(), so
 * no copy of a setting is held here. Getters fall into three kinds: plain conversions with a
 * default, text that must really be stored as text, and Miro values that an environment variable
 * can override. The sidebar flag is additionally kept per scene through a key prefix.
 */
#include "core/Model/Settings/AppSettings.h"

#include <QSettings>

namespace zuvo {

namespace {

// These strings are the stored format: renaming one makes the value saved under the old name
// unreachable, and the getter then falls back to its default. Getter and setter share the constant
// so that they cannot drift apart.
const QString onboardingSeenKey = QStringLiteral("onboardingSeen");
const QString lastFolderKey = QStringLiteral("dialogs.lastFolder");
const QString sortKey = QStringLiteral("library.sort");
const QString viewModeKey = QStringLiteral("library.viewMode");
const QString spacesExpandedKey = QStringLiteral("library.spacesExpanded");
const QString frameKey = QStringLiteral("window.main.frame");
const QString clientKey = QStringLiteral("window.main.client");
const QString screenKey = QStringLiteral("window.main.screen");
const QString maximizedKey = QStringLiteral("window.main.maximized");
const QString serviceHostKey = QStringLiteral("miroServiceHost");
const QString servicePortKey = QStringLiteral("miroServicePort");
const QString regionalPatternKey = QStringLiteral("miroRegionalHostPattern");
const QString regionalHostKey = QStringLiteral("miroRegionalHost");

// The slash is QSettings' group separator. For the id "A1" and the key "library.spacesExpanded"
// the result is "scenes/A1/library.spacesExpanded"; for an empty id it is the bare key, which all
// callers without an id share.
QString sceneKey(const QString& sceneID, const QString& key)
{
    return sceneID.isEmpty() ? key : QStringLiteral("scenes/") + sceneID + u'/' + key;
}

} // namespace

AppSettings::AppSettings() : store_(std::make_unique<QSettings>()) {}

AppSettings::AppSettings(const QString& organization, const QString& application)
    : store_(std::make_unique<QSettings>(organization, application))
{
}

// Takes over a store that is already open; inFile() ends up here.
AppSettings::AppSettings(std::unique_ptr<QSettings> store) : store_(std::move(store)) {}

AppSettings AppSettings::inFile(const QString& path)
{
    return AppSettings(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

// The moves and the destructor are defined here because the header only forward-declares
// QSettings, and unique_ptr needs the complete type to delete it. A moved-from object has a null
// store, so it may only be assigned to or destroyed: the accessors dereference the pointer
// unchecked.
AppSettings::AppSettings(AppSettings&&) noexcept = default;
AppSettings& AppSettings::operator=(AppSettings&&) noexcept = default;
AppSettings::~AppSettings() = default;

void AppSettings::sync() { store_->sync(); }

QString AppSettings::storedText(const QString& key) const
{
    // The type is tested before converting because toString() would also turn a number or a bool
    // into text. A missing key gives an invalid QVariant, which fails the same test and yields an
    // empty string.
    const QVariant value = store_->value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString AppSettings::environmentOrStored(const char* variable, const QString& key) const
{
    // Tests whether the variable is set, not whether it has content, so setting it to nothing
    // hides a stored host and the result is empty.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).trimmed();
    return store_->value(key).toString().trimmed();
}

bool AppSettings::onboardingSeen() const { return store_->value(onboardingSeenKey, false).toBool(); }

void AppSettings::setOnboardingSeen(bool seen) { store_->setValue(onboardingSeenKey, seen); }

QString AppSettings::lastDialogFolder() const { return store_->value(lastFolderKey).toString(); }

void AppSettings::setLastDialogFolder(const QString& folder) { store_->setValue(lastFolderKey, folder); }

void AppSettings::forgetLastDialogFolder() { store_->remove(lastFolderKey); }

QString AppSettings::librarySort() const { return storedText(sortKey); }

void AppSettings::setLibrarySort(const QString& rawValue) { store_->setValue(sortKey, rawValue); }

QString AppSettings::libraryViewMode() const { return storedText(viewModeKey); }

void AppSettings::setLibraryViewMode(const QString& rawValue) { store_->setValue(viewModeKey, rawValue); }

bool AppSettings::spacesExpanded(const QString& sceneID) const
{
    return store_->value(sceneKey(sceneID, spacesExpandedKey), true).toBool();
}

void AppSettings::setSpacesExpanded(const QString& sceneID, bool expanded)
{
    store_->setValue(sceneKey(sceneID, spacesExpandedKey), expanded);
}

QRect AppSettings::mainWindowFrame() const { return store_->value(frameKey).toRect(); }

void AppSettings::setMainWindowFrame(const QRect& frame) { store_->setValue(frameKey, frame); }

QRect AppSettings::mainWindowClient() const { return store_->value(clientKey).toRect(); }

void AppSettings::setMainWindowClient(const QRect& client) { store_->setValue(clientKey, client); }

QString AppSettings::mainWindowScreen() const { return store_->value(screenKey).toString(); }

void AppSettings::setMainWindowScreen(const QString& name) { store_->setValue(screenKey, name); }

bool AppSettings::mainWindowMaximized() const { return store_->value(maximizedKey, false).toBool(); }

void AppSettings::setMainWindowMaximized(bool maximized) { store_->setValue(maximizedKey, maximized); }

QString AppSettings::miroServiceHost() const { return environmentOrStored("ZUVO_MIRO_HOST", serviceHostKey); }

void AppSettings::setMiroServiceHost(const QString& host) { store_->setValue(serviceHostKey, host); }

std::optional<int> AppSettings::miroServicePort() const
{
    bool ok = false;
    // Only one source is parsed. With the variable set to "abc" and 8080 stored, toInt() clears ok
    // and the result is none, not 8080; a missing stored value clears ok in the same way.
    const int port = qEnvironmentVariableIsSet("ZUVO_MIRO_PORT") ? qEnvironmentVariable("ZUVO_MIRO_PORT").toInt(&ok)
                                                                 : store_->value(servicePortKey).toInt(&ok);
    return ok ? std::optional(port) : std::nullopt;
}

void AppSettings::setMiroServicePort(int port) { store_->setValue(servicePortKey, port); }

QString AppSettings::miroRegionalHostPattern() const
{
    return environmentOrStored("ZUVO_MIRO_REGIONAL_PATTERN", regionalPatternKey);
}

void AppSettings::setMiroRegionalHostPattern(const QString& pattern) { store_->setValue(regionalPatternKey, pattern); }

QString AppSettings::miroRegionalHost() const
{
    return environmentOrStored("ZUVO_MIRO_REGIONAL_HOST", regionalHostKey);
}

void AppSettings::setMiroRegionalHost(const QString& host) { store_->setValue(regionalHostKey, host); }

} // namespace zuvo
