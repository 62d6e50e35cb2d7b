#include "ui/App/WebSide.h"

#include "ui/App/SharedGLContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace zuvo {

namespace {

struct Loading {
    bool tried = false;
    WebSide* side = nullptr;
    QString problem;
};

Loading& loading()
{
    static Loading state;
    return state;
}

QString cannotLoad(const QString& why)
{
    return QStringLiteral("The Miro part of Zuvo could not be loaded, so nothing can be backed up or "
                          "downloaded from Miro. Reinstalling Zuvo may help.\n\n%1")
        .arg(why);
}

} // namespace

QString WebSide::pluginPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libzuvo-web.so"));
}

WebSide* WebSide::shared()
{
    Loading& state = loading();
    if (state.tried)
        return state.side;
    state.tried = true;
    // The web engine's views share the application's GL context, which it
    // finds made when it loads.
    SharedGLContext::ensure();
    QLibrary library(pluginPath());
    // Every symbol at once: a plugin that does not fit this program fails
    // here, not in the middle of a later call. It stays loaded for good.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        state.problem = cannotLoad(library.errorString());
        return nullptr;
    }
    const auto entry = reinterpret_cast<WebSideEntry>(library.resolve("zuvoWebSide"));
    if (!entry) {
        state.problem = cannotLoad(library.errorString());
        return nullptr;
    }
    state.side = entry();
    return state.side;
}

QString WebSide::problem() { return loading().problem; }

} // namespace zuvo
