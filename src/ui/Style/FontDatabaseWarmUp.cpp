#include "ui/Style/FontDatabaseWarmUp.h"

#include "core/Model/Background/BackgroundJob.h"
#include "ui/Style/BundledFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>
#include <thread>

namespace zuvo {

namespace {

// The process's reading; joined at the latest when the process ends.
struct Reading {
    std::mutex mutex;
    BackgroundThread thread;

    ~Reading() { join(); }

    // Reads the fonts and registers the application's own (reading their
    // names from their files). Nothing is resolved here: Qt keeps the faces
    // it loads for each thread apart, so a face loaded here would be loaded
    // again by the main thread, which waits for this reading meanwhile.
    void start()
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            return;
        thread = BackgroundThread("the font database's reading", [] {
            QFontDatabase::families();
            registerBundledFonts();
        });
    }

    void join()
    {
        const std::lock_guard lock(mutex);
        thread.wait(); // a failure is logged; the fonts are read again on first use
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
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"))
           || platformName == QLatin1String("offscreen");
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

FontDatabaseWarmUp::FontDatabaseWarmUp() { reading().start(); }

FontDatabaseWarmUp::~FontDatabaseWarmUp() { wait(); }

void FontDatabaseWarmUp::wait() { reading().join(); }

} // namespace zuvo
