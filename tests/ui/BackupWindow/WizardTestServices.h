#pragma once
// The services of a backup window as the application gives them, over a web
// driver and a downloader of the test's choosing.
#include "ui/Backup/BackupWizardView.h"
#include "ui/Miro/MiroWebDriver.h"
#include "ui/MiroWindow/MiroWebTestSupport.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace zuvo::test {

// The web driver's short waits with room for a board page that loads slowly
// on a busy machine: each capture attempt is a fraction of a second, and a
// whole wizard, spinners included, shares the main thread with the fake.
inline MiroDriverTiming wizardDriverTiming()
{
    MiroDriverTiming timing = fastDriverTiming();
    timing.attempts = 150;
    return timing;
}

inline BackupWizardServices wizardServices(const std::shared_ptr<MiroWebDriver>& driver,
                                           std::shared_ptr<MiroAssetDownloading> downloader,
                                           std::shared_ptr<LibraryService> library, const QString& folder)
{
    BackupWizardServices parts;
    parts.driver = driver;
    parts.listing = driver;
    parts.capturer = driver;
    parts.downloader = std::move(downloader);
    parts.library = std::move(library);
    parts.now = [] { return QDateTime::currentDateTimeUtc(); };
    parts.isMiroInstalled = true;
    parts.chooseFolder = [folder](QWidget*) { return std::optional(folder); };
    return parts;
}

} // namespace zuvo::test
