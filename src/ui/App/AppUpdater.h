#pragma once
// The application's contact with software updates. Linux builds carry no update
// framework, so this is the null updater: it can never check, and the menu item
// "Check for Updates…" stays shown and disabled. An update source that reports
// availability would feed `mirror`. Main thread only.
#include <QObject>

namespace zuvo {

class AppUpdater final : public QObject {
    Q_OBJECT

public:
    explicit AppUpdater(QObject* parent = nullptr) : QObject(parent) {}

    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    // Takes the update source's answer; signals only a change.
    void mirror(bool canCheck);
    // Starts a check; nothing while no check can start.
    void checkForUpdates();

signals:
    void canCheckForUpdatesChanged();

private:
    bool canCheckForUpdates_ = false;
};

} // namespace zuvo
