// Pasting content copied in Miro: a copied table as one grid, anything else
// through the Miro payload readers, centred on the paste point as one edit.
#include "core/Document/BoardDocument.h"

#include "core/Document/BoardDocumentError.h"
#include "core/Document/Editing/ItemIDs.h"
#include "core/Document/Editing/MiroPaste.h"
#include "core/Import/Tables/MiroClipboardTable.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Import/Tables/TableGridItems.h"

namespace zuvo {

std::vector<ImageResource> BoardDocument::pasteMiro(const QString& html, double x, double y)
{
    std::vector<BoardItem> items;
    bool isTable = false;
    if (const auto table = miroClipboardTable(html)) {
        items = tableGridItems(table->header, table->rows);
        isTable = true;
    } else {
        // Either reader may throw; nothing has changed yet.
        Board pasted = decodeMiroPayload(extractMiroPayload(html), QString());
        fillImageBoardIDs(pasted.items, pasted.sourceBoardID);
        items = std::move(pasted.items);
    }
    if (items.empty())
        return {};

    auto plan = planInsertion(state(), items, pasteCentringOffset(items, x, y), newMiroID);
    if (!plan)
        throw BoardDocumentError(BoardDocumentError::Kind::noFreeItemIDs);
    std::vector<ImageResource> images;
    if (!isTable)
        for (const BoardItem& item : plan->edit.added())
            if (item.image)
                images.push_back(*item.image);
    if (!commit(std::move(plan->edit)))
        return {};
    setSelection(std::move(plan->selection));
    return images;
}

} // namespace zuvo
