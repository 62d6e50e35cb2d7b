#pragma once
// The open board's paste-from-Miro and image-download model as the board window
// sees it. The board window sits below the Miro connection, so it owns this
// interface and the Miro side implements it; the window (and the library above
// it) only ever make one through a `BoardPasteModelFactory`. Main thread only;
// each observed value signals only a real change.
#include "core/BoardWindow/Paste/MiroPasting.h"
#include "core/Model/Files/AssetStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zuvo {

class BoardDocument;

class BoardPasteModel : public QObject, public MiroPasting {
    Q_OBJECT

public:
    using ImageProgress = std::map<QString, double>;

    explicit BoardPasteModel(QObject* parent = nullptr) : QObject(parent) {}

    // The index of the bundle's "assets" folder, rebuilt as images arrive.
    virtual const AssetStore& assets() const = 0;
    // Resource id -> download fraction (0 to 1) of the current run's images.
    virtual const ImageProgress& imageProgress() const = 0;
    // True while the Miro sign-in sheet should show.
    virtual bool isSigningIn() const = 0;

    // Queues every image of the document whose file is not in the assets folder.
    virtual void resumeMissingImages() = 0;
    // Stops and drops the running downloads; empties the progress.
    virtual void cancel() = 0;
    // The sign-in sheet closed: clears the failures and downloads again.
    virtual void signInFinished() = 0;
    // The sign-in sheet was dismissed (Escape): stops asking for a sign-in;
    // the failures stay, so the user can ask again.
    virtual void signInCancelled() {}

signals:
    void assetsChanged();
    void imageProgressChanged();
    void isSigningInChanged();
};

// Makes the paste model of a board that has just been opened: the document, the
// bundle's assets folder. The composition root decides which implementation
// (and which downloader) stands behind it.
using BoardPasteModelFactory = std::function<std::unique_ptr<BoardPasteModel>(
    BoardDocument& document, const std::optional<QString>& assetsFolder)>;

} // namespace zuvo
