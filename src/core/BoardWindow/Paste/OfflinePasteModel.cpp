/*
 * The factory hands on only the assets folder: the board it is called with goes unused, and the
 * model gets no QObject parent, so the returned unique_ptr is its sole owner.
 */
#include "core/BoardWindow/Paste/OfflinePasteModel.h"

namespace zuvo {

OfflinePasteModel::OfflinePasteModel(const std::optional<QString>& assetsFolder, QObject* parent)
    : BoardPasteModel(parent), assets_(assetsFolder)
{
}

BoardPasteModelFactory offlinePasteModelFactory()
{
    return [](BoardDocument&, const std::optional<QString>& assetsFolder) -> std::unique_ptr<BoardPasteModel> {
        return std::make_unique<OfflinePasteModel>(assetsFolder);
    };
}

} // namespace zuvo
