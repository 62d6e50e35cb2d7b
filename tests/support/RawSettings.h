#pragma once
// A settings store seen key by key, past the application's typed settings:
// for values an earlier version, another program or the user left there, and
// for the form a value is kept in.
#include <QSettings>

namespace zuvo::test {

class RawSettings {
public:
    // The application's store (in a SettingsSandbox, the sandbox's).
    RawSettings() = default;
    // The store in one INI file.
    explicit RawSettings(const QString& file) : settings_(file, QSettings::IniFormat) {}

    QVariant value(const QString& key) const { return settings_.value(key); }
    void setValue(const QString& key, const QVariant& value) { settings_.setValue(key, value); }
    void remove(const QString& key) { settings_.remove(key); }
    void clear() { settings_.clear(); }
    void sync() { settings_.sync(); }

private:
    QSettings settings_;
};

} // namespace zuvo::test
