// The application's settings: each one's default and its way through the file
// the next start reads, the values earlier versions stored under their keys,
// and the variables that go before the Miro settings.
#include "core/Model/Settings/AppSettings.h"

#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <QDebug>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

// Failures show the values as Qt prints them.
static void PrintTo(const QVariant& value, std::ostream* os)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, which flushes its output, so
    // the text is complete when the next line reads it.
    QDebug(&text) << value;
    *os << text.toStdString();
}

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Sets or unsets an environment variable for as long as it lives.
class ScopedVariable {
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the object, as the
    // string literals used here do.
    ScopedVariable(const char* name, std::optional<QByteArray> value) : name_(name)
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing. The
        // check keeps the two apart: old_ stays nullopt only if the variable was unset.
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        set(value);
    }
    // Restores what the constructor found, so two objects for one variable must end in the reverse
    // order of their creation.
    ~ScopedVariable() { set(old_); }
    // A copy would restore the variable a second time, perhaps over a value set in between.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<QByteArray>& value)
    {
        // nullopt removes the variable, while an empty array sets it to nothing. The Miro settings
        // treat these differently: unset falls back to the stored value, empty replaces it.
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    const char* name_;
    std::optional<QByteArray> old_;
};

// One setting as the layer reads and writes it, under the key earlier
// versions kept it in: its default and a value other than the default, of the
// type those versions stored.
struct Setting {
    const char* key;
    // Both functions pass a QVariant, so that one loop can go through booleans, texts, rectangles
    // and numbers alike.
    std::function<QVariant(const AppSettings&)> read;
    std::function<void(AppSettings&, const QVariant&)> write;
    QVariant byDefault;
    QVariant value;
};

// Turns a missing port into an invalid QVariant, which differs from a port of 0, so the tables can
// state "no port" as an expected value.
QVariant servicePort(const AppSettings& s)
{
    const std::optional<int> port = s.miroServicePort();
    return port ? QVariant(*port) : QVariant();
}

const std::vector<Setting>& settings()
{
    // Built once and shared by the tests. Each value must differ from its default, or a setting
    // that was never stored would pass: the spacesExpanded rows default to true and so store
    // false. Those two rows also fix how a scene gets its key: an empty scene name uses the bare
    // key, "main" puts "scenes/main/" before it.
    static const std::vector<Setting> all{
        {"onboardingSeen", [](const AppSettings& s) { return QVariant(s.onboardingSeen()); },
         [](AppSettings& s, const QVariant& v) { s.setOnboardingSeen(v.toBool()); }, false, true},
        {"dialogs.lastFolder", [](const AppSettings& s) { return QVariant(s.lastDialogFolder()); },
         [](AppSettings& s, const QVariant& v) { s.setLastDialogFolder(v.toString()); }, QString(),
         QStringLiteral("/home/ada/Boards")},
        {"library.sort", [](const AppSettings& s) { return QVariant(s.librarySort()); },
         [](AppSettings& s, const QVariant& v) { s.setLibrarySort(v.toString()); }, QString(),
         QStringLiteral("modified")},
        {"library.viewMode", [](const AppSettings& s) { return QVariant(s.libraryViewMode()); },
         [](AppSettings& s, const QVariant& v) { s.setLibraryViewMode(v.toString()); }, QString(),
         QStringLiteral("grid")},
        {"library.spacesExpanded", [](const AppSettings& s) { return QVariant(s.spacesExpanded(QString())); },
         [](AppSettings& s, const QVariant& v) { s.setSpacesExpanded(QString(), v.toBool()); }, true, false},
        {"scenes/main/library.spacesExpanded", [](const AppSettings& s) { return QVariant(s.spacesExpanded("main")); },
         [](AppSettings& s, const QVariant& v) { s.setSpacesExpanded("main", v.toBool()); }, true, false},
        {"window.main.frame", [](const AppSettings& s) { return QVariant(s.mainWindowFrame()); },
         [](AppSettings& s, const QVariant& v) { s.setMainWindowFrame(v.toRect()); }, QRect(),
         QRect(-40, 20, 1130, 760)},
        {"window.main.client", [](const AppSettings& s) { return QVariant(s.mainWindowClient()); },
         [](AppSettings& s, const QVariant& v) { s.setMainWindowClient(v.toRect()); }, QRect(),
         QRect(-35, 50, 1120, 725)},
        {"window.main.screen", [](const AppSettings& s) { return QVariant(s.mainWindowScreen()); },
         [](AppSettings& s, const QVariant& v) { s.setMainWindowScreen(v.toString()); }, QString(),
         QStringLiteral("HDMI-1")},
        {"window.main.maximized", [](const AppSettings& s) { return QVariant(s.mainWindowMaximized()); },
         [](AppSettings& s, const QVariant& v) { s.setMainWindowMaximized(v.toBool()); }, false, true},
        {"miroServiceHost", [](const AppSettings& s) { return QVariant(s.miroServiceHost()); },
         [](AppSettings& s, const QVariant& v) { s.setMiroServiceHost(v.toString()); }, QString(),
         QStringLiteral("localhost")},
        {"miroServicePort", servicePort, [](AppSettings& s, const QVariant& v) { s.setMiroServicePort(v.toInt()); },
         QVariant(), 8443},
        {"miroRegionalHostPattern", [](const AppSettings& s) { return QVariant(s.miroRegionalHostPattern()); },
         [](AppSettings& s, const QVariant& v) { s.setMiroRegionalHostPattern(v.toString()); }, QString(),
         QStringLiteral("^localhost$")},
        {"miroRegionalHost", [](const AppSettings& s) { return QVariant(s.miroRegionalHost()); },
         [](AppSettings& s, const QVariant& v) { s.setMiroRegionalHost(v.toString()); }, QString(),
         QStringLiteral("localhost:4443")},
    };
    return all;
}

class AppSettingsTest : public ::testing::Test {
protected:
    // A copy of a settings file under a name no settings object has used in
    // this process, so that reading it parses the file, as the next start does.
    QString nextStart(const QString& file)
    {
        // The counter gives next-1.ini, next-2.ini and so on. A fresh name matters for the copying
        // too, since QFile::copy refuses to overwrite an existing file.
        const QString copy = dir.file(QStringLiteral("next-%1.ini").arg(++copies));
        EXPECT_TRUE(QFile::copy(file, copy)) << file.toStdString();
        return copy;
    }

    // As a member it is set up before the test body makes its first AppSettings and outlives those
    // the body creates.
    SettingsSandbox sandbox;
    TempDir dir;
    int copies = 0;
    // The Miro settings read their variables first.
    ScopedVariable noHost{"ZUVO_MIRO_HOST", std::nullopt};
    // Unset before each test body and restored after it, so a variable in the developer's own
    // environment can't hide a stored value.
    ScopedVariable noPort{"ZUVO_MIRO_PORT", std::nullopt};
    ScopedVariable noPattern{"ZUVO_MIRO_REGIONAL_PATTERN", std::nullopt};
    ScopedVariable noRegionalHost{"ZUVO_MIRO_REGIONAL_HOST", std::nullopt};
};

} // namespace

TEST_F(AppSettingsTest, EachSettingHasItsDefaultAndComesBackFromTheFile)
{
    AppSettings application;
    for (const Setting& s : settings())
        EXPECT_EQ(s.read(application), s.byDefault) << s.key;
    // All values are written before the first is read back, so settings sharing a key would show:
    // if the window's frame and client did, the frame would come back as the client's QRect(-35,
    // 50, 1120, 725).
    for (const Setting& s : settings())
        s.write(application, s.value);
    // The object is still alive, so its values may be only in memory. They must reach the file
    // before it is copied below.
    application.sync();
    const AppSettings next = AppSettings::inFile(nextStart(SettingsSandbox::file()));
    for (const Setting& s : settings()) {
        EXPECT_EQ(s.read(application), s.value) << s.key;
        EXPECT_EQ(s.read(next), s.value) << s.key;
    }
}

TEST_F(AppSettingsTest, ValuesAnEarlierVersionStoredUnderItsKeysAreRead)
{
    const QString file = dir.file("Zuvo.conf");
    {
        // The block ends this object before the file is copied, and its destructor writes the
        // pending values.
        QSettings earlier(file, QSettings::IniFormat);
        for (const Setting& s : settings())
            earlier.setValue(QString::fromLatin1(s.key), s.value);
    }
    const AppSettings next = AppSettings::inFile(nextStart(file));
    for (const Setting& s : settings())
        EXPECT_EQ(s.read(next), s.value) << s.key;
    // What the layer writes, an earlier version reads back under the same keys.
    {
        // No sync here: the values reach the file when the object ends with the block, so the copy
        // has to come after it.
        AppSettings written = AppSettings::inFile(dir.file("written.conf"));
        for (const Setting& s : settings())
            s.write(written, s.value);
    }
    // Read with plain QSettings, so the keys are checked without going through the layer that
    // wrote them.
    const QSettings earlier(nextStart(dir.file("written.conf")), QSettings::IniFormat);
    for (const Setting& s : settings()) {
        // An INI file holds text, so 8443 comes back as the string "8443" and has to be converted
        // in place before the comparison. A missing key gives an invalid value, which fails the
        // conversion.
        QVariant value = earlier.value(QString::fromLatin1(s.key));
        EXPECT_TRUE(value.convert(s.value.metaType())) << s.key;
        EXPECT_EQ(value, s.value) << s.key;
    }
}

TEST_F(AppSettingsTest, TheMiroSettingsReadTheirVariableBeforeTheStoredValue)
{
    struct Case {
        const char* variable;
        std::optional<QByteArray> value;
        QVariant expected;
    };
    // Spaces around the host are dropped and its case kept. A port that is no number gives no port
    // at all, not the stored 8443.
    const Case cases[] = {
        {"ZUVO_MIRO_HOST", std::nullopt, QStringLiteral("stored.example")},
        {"ZUVO_MIRO_HOST", " Env.example ", QStringLiteral("Env.example")},
        {"ZUVO_MIRO_HOST", "", QString()}, // set to nothing: the real service
        {"ZUVO_MIRO_PORT", std::nullopt, 8443},
        {"ZUVO_MIRO_PORT", "4443", 4443},
        {"ZUVO_MIRO_PORT", "none", QVariant()},
        {"ZUVO_MIRO_REGIONAL_PATTERN", std::nullopt, QStringLiteral("^stored$")},
        {"ZUVO_MIRO_REGIONAL_PATTERN", "^env$", QStringLiteral("^env$")},
        {"ZUVO_MIRO_REGIONAL_HOST", std::nullopt, QStringLiteral("stored.example:8443")},
        {"ZUVO_MIRO_REGIONAL_HOST", "env.example", QStringLiteral("env.example")},
    };
    // Stays alive through the loop, whose own AppSettings objects must see these values without a
    // sync.
    AppSettings stored;
    // The spaces check that a stored host is trimmed as well: the first case expects
    // "stored.example".
    stored.setMiroServiceHost(QStringLiteral("  stored.example "));
    stored.setMiroServicePort(8443);
    stored.setMiroRegionalHostPattern(QStringLiteral("^stored$"));
    stored.setMiroRegionalHost(QStringLiteral("stored.example:8443"));
    // Keyed by QByteArray so that the lookup compares the text of the names and not their
    // addresses.
    const std::map<QByteArray, std::function<QVariant(const AppSettings&)>> reads{
        {"ZUVO_MIRO_HOST", [](const AppSettings& s) { return QVariant(s.miroServiceHost()); }},
        {"ZUVO_MIRO_PORT", servicePort},
        {"ZUVO_MIRO_REGIONAL_PATTERN", [](const AppSettings& s) { return QVariant(s.miroRegionalHostPattern()); }},
        {"ZUVO_MIRO_REGIONAL_HOST", [](const AppSettings& s) { return QVariant(s.miroRegionalHost()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value.value_or("(unset)").toStdString());
        // Must be set before the AppSettings below is made and read. It ends with each pass, so no
        // case sees the variable of the one before.
        const ScopedVariable variable(c.variable, c.value);
        EXPECT_EQ(reads.at(c.variable)(AppSettings()), c.expected);
    }
}
