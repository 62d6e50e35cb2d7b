#include "ui/Canvas/ClipboardChangeCounter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <limits>

namespace zuvo {

namespace {

int count = 0;
// The clipboard being watched; a new application object brings a new one.
QPointer<QClipboard> watched;

void watch()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || clipboard == watched)
        return;
    watched = clipboard;
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                     [] { count = count == std::numeric_limits<int>::max() ? 0 : count + 1; });
}

} // namespace

int ClipboardChangeCounter::changeCount()
{
    watch();
    return count;
}

} // namespace zuvo
