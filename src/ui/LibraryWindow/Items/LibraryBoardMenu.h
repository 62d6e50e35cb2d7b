#pragma once
// The menu of actions on one or more library boards: the context menu of
// tiles and rows, and the "More actions" menu of list rows. Its items come
// from libraryBoardMenuItems; each calls one view-model operation.
#include "core/LibraryWindow/LibraryBoardMenuModel.h"

#include <QMenu>
#include <QSet>
#include <QUuid>

namespace zuvo {

class LibraryViewModel;

class LibraryBoardMenu : public QMenu {
    Q_OBJECT

public:
    LibraryBoardMenu(LibraryViewModel& viewModel, const QSet<QUuid>& ids, QWidget* parent = nullptr);

    const QSet<QUuid>& ids() const { return ids_; }

private:
    void addItems(QMenu& menu, const std::vector<LibraryBoardMenuItem>& items);
    void run(const LibraryBoardMenuItem& item);

    LibraryViewModel& viewModel_;
    QSet<QUuid> ids_;
};

} // namespace zuvo
