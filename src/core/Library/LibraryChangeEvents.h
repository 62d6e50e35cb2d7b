#pragma once
// The application-wide announcements of library changes made outside the main
// window's view model: a backup that saved a board posts miroBackupDidSave and
// every main window reloads its library. One object per process, main thread.
#include <QObject>

namespace zuvo {

class LibraryChangeEvents final : public QObject {
    Q_OBJECT

public:
    static LibraryChangeEvents& shared();

    // Announces, from any sender, that a backup changed the library.
    void postMiroBackupDidSave() { emit miroBackupDidSave(); }

signals:
    void miroBackupDidSave();

private:
    LibraryChangeEvents() = default;
};

} // namespace zuvo
