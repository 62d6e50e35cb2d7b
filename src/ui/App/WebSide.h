#pragma once
// The parts of the application that show Miro's web pages: the backup wizard,
// the sign-in sheet and the web session that downloads use. They live in a
// plugin beside the program, loaded on first use, so that a start which shows
// only the library loads no web engine. Main thread.
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroSessionProviding.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zuvo {

class AppEnvironment;

class WebSide {
public:
    virtual ~WebSide() = default;

    // The backup wizard; `didSave` runs after each board it adds to the library.
    virtual QWidget* makeBackupWizard(AppEnvironment& environment, std::function<void()> didSave, QWidget* parent) = 0;
    // The Miro sign-in sheet; `finished` runs once the user is signed in.
    virtual QWidget* makeSignInSheet(std::function<void()> finished, const MiroService& service, QWidget* parent) = 0;
    // The signed-in session of the application's web profile.
    virtual std::shared_ptr<MiroSessionProviding> makeSession(const MiroService& service) = 0;

    // The web side, loaded at the first call; null when it cannot be loaded,
    // and problem() then says why, in words for the user.
    static WebSide* shared();
    static QString problem();
    // Where the plugin is looked for: beside the program.
    static QString pluginPath();
};

// The plugin's one entry point, named "zuvoWebSide".
using WebSideEntry = WebSide* (*)();

} // namespace zuvo
