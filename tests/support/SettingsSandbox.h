#pragma once
// Points the application's settings (AppSettings() anywhere in the code) at a
// fresh folder for as long as it lives, so a test neither reads nor writes the
// user's own settings.
#include "support/TempDir.h"

#include <QSettings>

namespace zuvo::test {

class SettingsSandbox {
public:
    SettingsSandbox()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }

    QString path() const { return dir_.path(); }
    // The file the application's settings are kept in.
    static QString file() { return QSettings().fileName(); }

private:
    TempDir dir_;
};

} // namespace zuvo::test
