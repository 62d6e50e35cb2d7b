#include "ui/Style/FontDatabaseWarmUp.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <mutex>
#include <thread>

namespace zuvo {

namespace {

// The process's reading; joined at the latest when the process ends.
struct Reading {
    std::mutex mutex;
    std::thread thread;

    ~Reading() { join(); }

    void start()
    {
        const std::lock_guard lock(mutex);
        if (!thread.joinable())
            thread = std::thread([] { QFontDatabase::families(); });
    }

    void join()
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
    }
};

Reading& reading()
{
    static Reading instance;
    return instance;
}

// The platforms that make their font database with themselves (others make
// it on first use, which must not race the main thread).
bool readsWithPlatform(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"));
}

// Runs within the construction of every QCoreApplication, after its platform
// is made and before the rest (a core application has no platform).
void startWithPlatform()
{
    if (readsWithPlatform(QGuiApplication::platformName()))
        reading().start();
}

} // namespace

void FontDatabaseWarmUp::startWithApplication()
{
    static std::once_flag once;
    std::call_once(once, [] { qAddPreRoutine(startWithPlatform); });
}

bool readsWithPlatform(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"));
}

FontDatabaseWarmUp::FontDatabaseWarmUp()
{
    reading().start();
    // A font of its own: the application's is shared with the main thread,
    // which may use it meanwhile.
    QFont font;
    font.fromString(QGuiApplication::font().toString());
    resolving_ = std::thread([font] { QFontInfo(font).family(); });
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { wait(); }

void FontDatabaseWarmUp::wait()
{
    reading().join();
    if (resolving_.joinable())
        resolving_.join();
}

} // namespace zuvo
