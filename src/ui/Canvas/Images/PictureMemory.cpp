/*
 * Trims glibc's free heap pages on request; elsewhere the call does nothing.
 */
#include "ui/Canvas/Images/PictureMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zuvo {

void PictureMemory::giveBack()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace zuvo
