#include "core/BoardWindow/BoardViewerViewModel.h"

#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Document/Autosave/BackgroundSaveQueue.h"
#include "core/Document/BoardDocument.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Error.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

QString lastPathComponent(const QString& url)
{
    QString path = url;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).fileName();
}

// The board of the bundle's board.json; throws with the text the user reads.
Board readBundleBoard(const QString& bundlePath)
{
    const QByteArray bytes = readWholeFile(QDir(bundlePath).filePath(kBoardFileName));
    return decodeBoardFile(bytes);
}

} // namespace

QString boardOpenFailureMessage(const QString& bundlePath, const QString& error)
{
    return QStringLiteral("Could not open ") + lastPathComponent(bundlePath) + QStringLiteral(": ") + error;
}

BoardViewerViewModel::BoardViewerViewModel(BoardPasteModelFactory pasteModelFactory,
                                           std::shared_ptr<AccessScope> access, Writer writer, QObject* parent)
    : QObject(parent),
      pasteModelFactory_(pasteModelFactory ? std::move(pasteModelFactory) : offlinePasteModelFactory()),
      access_(access ? std::move(access) : std::make_shared<GrantingAccessScope>()),
      writer_(writer ? std::move(writer) : Writer(&writeBoardJSON))
{
}

BoardViewerViewModel::~BoardViewerViewModel()
{
    // The paste model refers to the document; it goes first.
    pasteModel_.reset();
    document_.reset();
    releaseAccess();
}

bool BoardViewerViewModel::open(const QString& bundlePath)
{
    if (!saveOpenBoard())
        return false;
    cancelDownloads();
    releaseAccess();
    if (access_->startAccessing(bundlePath))
        setAccessedURL(bundlePath);

    Board board;
    std::optional<QString> failure;
    try {
        board = readBundleBoard(bundlePath);
    } catch (const Error& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        // The old board (saved above) is released with its state.
        replaceState(State::failed(boardOpenFailureMessage(bundlePath, *failure)), nullptr, nullptr);
        releaseAccess();
        return true;
    }

    const Writer writer = writer_;
    // Autosaves encode and write on a worker of their own, from a snapshot:
    // a large board is never written on the main thread while it is edited.
    auto document = std::make_unique<BoardDocument>(
        std::move(board), bundlePath, [writer, bundlePath](const Board& b) { writer(b, bundlePath); }, nullptr, nullptr,
        std::make_unique<BackgroundSaveQueue>());
    const QString assetsFolder = QDir(bundlePath).filePath(kAssetsFolderName);
    std::unique_ptr<BoardPasteModel> pasteModel = pasteModelFactory_(*document, assetsFolder);
    if (!pasteModel)
        pasteModel = std::make_unique<OfflinePasteModel>(assetsFolder);
    BoardPasteModel* paste = pasteModel.get();
    State loaded = State::loaded(document.get(), paste->assets(), paste);
    replaceState(std::move(loaded), std::move(document), std::move(pasteModel));
    paste->resumeMissingImages();
    return true;
}

bool BoardViewerViewModel::close()
{
    if (!saveOpenBoard())
        return false;
    cancelDownloads();
    releaseAccess();
    replaceState(State::idle(), nullptr, nullptr);
    return true;
}

void BoardViewerViewModel::discardAndClose()
{
    cancelDownloads();
    releaseAccess();
    replaceState(State::idle(), nullptr, nullptr);
}

bool BoardViewerViewModel::saveOpenBoard()
{
    if (!state_.isLoaded() || !document_)
        return true;
    emit aboutToRelease();
    // Once: a board already on disk is not written again.
    document_->saveIfNeeded();
    // A failed save loses nothing when every change is already on disk.
    return !document_->saveError() || !document_->hasUnsavedChanges();
}

void BoardViewerViewModel::cancelDownloads()
{
    if (pasteModel_)
        pasteModel_->cancel();
}

void BoardViewerViewModel::releaseAccess()
{
    if (!accessedURL_)
        return;
    access_->stopAccessing(*accessedURL_);
    setAccessedURL(std::nullopt);
}

void BoardViewerViewModel::setAccessedURL(std::optional<QString> url)
{
    if (url == accessedURL_)
        return;
    accessedURL_ = std::move(url);
    emit accessedURLChanged();
}

void BoardViewerViewModel::replaceState(State state, std::unique_ptr<BoardDocument> document,
                                        std::unique_ptr<BoardPasteModel> pasteModel)
{
    const bool changed = !(state == state_);
    state_ = std::move(state);
    // Locals go in reverse order: the old paste model before its document.
    std::unique_ptr<BoardDocument> oldDocument = std::exchange(document_, std::move(document));
    std::unique_ptr<BoardPasteModel> oldPasteModel = std::exchange(pasteModel_, std::move(pasteModel));
    if (changed)
        emit stateChanged();
}

} // namespace zuvo
