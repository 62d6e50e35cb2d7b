#include "ui/Style/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

namespace zuvo {

FontDatabaseWarmUp::FontDatabaseWarmUp() : reading_([] { QFontDatabase::families(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { wait(); }

void FontDatabaseWarmUp::wait()
{
    if (reading_.joinable())
        reading_.join();
}

} // namespace zuvo
