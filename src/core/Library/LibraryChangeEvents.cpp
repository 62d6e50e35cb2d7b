#include "core/Library/LibraryChangeEvents.h"

namespace zuvo {

// Constructed on the first call; later calls return the same object.
LibraryChangeEvents& LibraryChangeEvents::shared()
{
    static LibraryChangeEvents events;
    return events;
}

} // namespace zuvo
