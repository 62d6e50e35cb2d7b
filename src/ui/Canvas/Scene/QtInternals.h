#pragma once
// The canvas paints on several threads at once with the help of two of Qt's
// private functions: a text layout's cache of font engines is dropped before
// a thread draws it (QTextEngine::resetFontEngineCache), and a path's vector
// form is built before several threads fill it (qtVectorPathForPath). Qt
// tags its private functions with one version for the whole of Qt 6, so a
// newer Qt loads without a rebuild, while what those functions do, and what
// else Qt builds lazily, may change in any release. So they are used only
// under the very Qt the program was built with; under another one the
// canvas paints the board cache on one thread while its caller waits, and
// lays text out on the thread that draws it, where neither function is
// needed.
namespace zuvo {

struct QtInternals {
    QtInternals() = delete;

    // Whether the private functions may be used: the Qt running is the one
    // built against (their versions are the same), and no `Unusable` lives.
    static bool usable();
    // Whether a Qt of version `running` is the one of version `built`.
    static bool sameVersion(const char* running, const char* built);

    // While one lives, `usable()` is false, as under another Qt (for tests).
    class Unusable {
    public:
        Unusable();
        ~Unusable();
        Unusable(const Unusable&) = delete;
        Unusable& operator=(const Unusable&) = delete;
    };
};

} // namespace zuvo
