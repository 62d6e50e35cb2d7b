#pragma once
// The application's settings, one typed accessor for each. Every part of the
// application reads and writes its settings here and nowhere else; the keys and
// the forms of their values are those earlier versions stored, so a user's
// settings are read as they were left. A read gives the setting's default when
// nothing (or nothing of its type) is stored. The Miro settings read their
// variable in the environment first, as the tests and a developer's shell set
// it; their setters write only the stored value.
//
// An object is used by one thread at a time; objects on different threads may
// use the same store at once (QSettings is reentrant, also over one file).
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace zuvo {

class AppSettings {
public:
    // The running application's store (QCoreApplication's organization and
    // application names, QSettings' default format and folders).
    AppSettings();
    // The store of the named application.
    AppSettings(const QString& organization, const QString& application);
    // A store of its own in one INI file.
    static AppSettings inFile(const QString& path);

    AppSettings(AppSettings&&) noexcept;
    AppSettings& operator=(AppSettings&&) noexcept;
    ~AppSettings();

    // Writes what was set to the store and reads what others wrote since.
    void sync();

    // "onboardingSeen": the first start's backup window was answered; false.
    bool onboardingSeen() const;
    void setOnboardingSeen(bool seen);

    // "dialogs.lastFolder": the folder a file dialog last picked something
    // in, as it was given; empty.
    QString lastDialogFolder() const;
    void setLastDialogFolder(const QString& folder);
    void forgetLastDialogFolder();

    // "library.sort": the raw value of the library's sort order; empty, also
    // when what is stored is not text.
    QString librarySort() const;
    void setLibrarySort(const QString& rawValue);
    // "library.viewMode": "list" or "grid"; empty, also when what is stored is
    // not text.
    QString libraryViewMode() const;
    void setLibraryViewMode(const QString& rawValue);
    // "library.spacesExpanded" in the group "scenes/<sceneID>" (none for an
    // empty id): the sidebar of that window shows its spaces; true.
    bool spacesExpanded(const QString& sceneID) const;
    void setSpacesExpanded(const QString& sceneID, bool expanded);

    // "window.main.frame", "window.main.client": the main window's frame and
    // client area when it last closed; null rectangles.
    QRect mainWindowFrame() const;
    void setMainWindowFrame(const QRect& frame);
    QRect mainWindowClient() const;
    void setMainWindowClient(const QRect& client);
    // "window.main.screen": the name of the screen it was on; empty.
    QString mainWindowScreen() const;
    void setMainWindowScreen(const QString& name);
    // "window.main.maximized": it closed maximised or full screen; false.
    bool mainWindowMaximized() const;
    void setMainWindowMaximized(bool maximized);

    // ZUVO_MIRO_HOST, else "miroServiceHost": the Miro service's host, trimmed; empty.
    QString miroServiceHost() const;
    void setMiroServiceHost(const QString& host);
    // ZUVO_MIRO_PORT, else "miroServicePort": its port when the value is an
    // integer (a variable that is not one hides the stored port); none.
    std::optional<int> miroServicePort() const;
    void setMiroServicePort(int port);
    // ZUVO_MIRO_REGIONAL_PATTERN, else "miroRegionalHostPattern": the pattern
    // of Miro's regional content hosts, trimmed; empty.
    QString miroRegionalHostPattern() const;
    void setMiroRegionalHostPattern(const QString& pattern);
    // ZUVO_MIRO_REGIONAL_HOST, else "miroRegionalHost": the regional host
    // used when no loaded resource matches, trimmed; empty.
    QString miroRegionalHost() const;
    void setMiroRegionalHost(const QString& host);

private:
    explicit AppSettings(std::unique_ptr<QSettings> store);

    // The stored text under `key`; empty when what is stored is not text.
    QString storedText(const QString& key) const;
    // The variable when it is set (even to nothing), else the stored value; trimmed.
    QString environmentOrStored(const char* variable, const QString& key) const;

    std::unique_ptr<QSettings> store_;
};

} // namespace zuvo
