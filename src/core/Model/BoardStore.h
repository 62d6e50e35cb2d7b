#pragma once
// The role of the library's bundle store: bundle folders in one root, named by
// the board's library id. It knows nothing of the catalogue.
#include <QString>
#include <QUuid>

namespace zuvo {

class BoardStore {
public:
    virtual ~BoardStore() = default;

    // The bundle folder of a library id: "<UPPER-CASE-UUID>.zuvo" inside the root.
    virtual QString bundleURL(const QUuid& id) const = 0;
    // Whether the bundle's board.json exists.
    virtual bool exists(const QUuid& id) const = 0;
    virtual void create(const QUuid& id, const QString& title) = 0;
    // Copies a bundle folder from outside under a new id; returns its title.
    virtual QString importBundle(const QString& folder, const QUuid& id) = 0;
    virtual void duplicate(const QUuid& source, const QUuid& newID, const QString& title) = 0;
    virtual void retitle(const QUuid& id, const QString& title) = 0;
    // Brings in image files of a folder's "assets" that the bundle lacks.
    virtual void copyAssets(const QString& folder, const QUuid& id) = 0;
    virtual void deleteBundle(const QUuid& id) = 0;
};

} // namespace zuvo
