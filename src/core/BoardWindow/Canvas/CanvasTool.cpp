/*
 * Keeps the title, symbol and shortcut letter of each canvas tool in one table. The title, symbol
 * and key functions all read it through one lookup, and the reverse lookup from a key walks the
 * tool list and compares letters, so both directions agree.
 */
#include "core/BoardWindow/Canvas/CanvasTool.h"

namespace zuvo {

namespace {

struct ToolInfo {
    const char* title;
    const char* symbol;
    char key;
};

const ToolInfo& info(CanvasTool tool)
{
    // Rows must follow the declaration order of CanvasTool, since the enum value is the index:
    // connector is 5 and gets 'l'.
    static const std::array<ToolInfo, 6> table{{
        {"Select", "pointer", 'v'},
        {"Frame", "frame", 'f'},
        {"Sticky note", "sticky-note", 'n'},
        {"Text", "insert-text", 't'},
        {"Shape", "shapes", 's'},
        {"Connector", "connector", 'l'},
    }};
    return table[static_cast<std::size_t>(tool)];
}

} // namespace

const std::array<CanvasTool, 6>& allCanvasTools()
{
    static const std::array<CanvasTool, 6> tools{CanvasTool::select, CanvasTool::frame, CanvasTool::sticker,
                                                 CanvasTool::text,   CanvasTool::shape, CanvasTool::connector};
    return tools;
}

QString canvasToolTitle(CanvasTool tool) { return QString::fromLatin1(info(tool).title); }

QString canvasToolSymbol(CanvasTool tool) { return QString::fromLatin1(info(tool).symbol); }

QChar canvasToolKey(CanvasTool tool) { return QChar::fromLatin1(info(tool).key); }

std::optional<CanvasTool> canvasToolForKey(QChar key)
{
    // The comparison is exact, so 'v' finds select while 'V' finds nothing.
    for (CanvasTool tool : allCanvasTools())
        if (canvasToolKey(tool) == key)
            return tool;
    return std::nullopt;
}

} // namespace zuvo
