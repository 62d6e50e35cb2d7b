#include "core/Library/Environment/AppEnvironment.h"

#include "core/Library/Environment/AppEnvironmentError.h"
#include "core/Library/Migration/DoubledDataFolder.h"
#include "core/Library/Store/ModelStoreItemRepository.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

std::shared_ptr<ModelContainer> openStore(bool inMemory)
{
    try {
        return makeModelContainer(inMemory);
    } catch (const Error& e) {
        throw AppEnvironmentError(QStringLiteral("Failed to create ModelContainer: ") + e.description());
    } catch (const std::exception& e) {
        throw AppEnvironmentError(QStringLiteral("Failed to create ModelContainer: ") + QString::fromUtf8(e.what()));
    }
}

// Not created here: the board store makes it when it first writes a bundle.
QString boardRoot(bool preview)
{
    if (preview)
        return QDir::temp().filePath(QStringLiteral("ZuvoPreview-")
                                     + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (auto root = FileBoardStore::defaultRoot())
        return *root;
    throw AppEnvironmentError(QStringLiteral("There is no folder for the library's boards."));
}

} // namespace

AppEnvironment::AppEnvironment(bool preview)
{
    if (!preview) {
        if (const auto root = FileBoardStore::defaultRoot())
            moveDoubledDataFolder(QFileInfo(*root).absolutePath());
    }
    auto container = openStore(preview);
    const QString root = boardRoot(preview);
    auto itemRepository = std::make_unique<ModelStoreItemRepository>(container);
    std::shared_ptr<LibraryRepository> repository;
    try {
        repository = std::make_shared<ModelStoreLibraryRepository>(container);
    } catch (const Error& e) {
        throw AppEnvironmentError(QStringLiteral("Failed to create ModelContainer: ") + e.description());
    }
    auto store = std::make_shared<FileBoardStore>(root);
    // The repair asks after the root's entries several times; one reading serves them all.
    const FileBoardStore::SharedListing listing(*store);
    modelContainer_ = std::move(container);
    itemRepository_ = std::move(itemRepository);
    libraryService_ = std::make_shared<LibraryService>(std::move(repository), store);
    // What the repair cannot mend stays as it is; the next start tries again.
    // The temporaries in the bundle folders are swept once the library shows
    // (BundleTemporarySweep): finding them reads every bundle folder.
    repairProblems_ = libraryService_->recoverLibrary();
}

} // namespace zuvo
