/*
 * Forwards each rename to a function held in an atomic pointer, at first the kernel's renameat2.
 */
#include "core/Model/Files/SystemRename.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>

namespace zuvo {

namespace {

int kernelRename(const char* from, const char* to, unsigned int flags)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

std::atomic<SystemRename> current{&kernelRename};

} // namespace

int systemRename(const char* from, const char* to, unsigned int flags) { return current.load()(from, to, flags); }

// Null becomes kernelRename, so the loaded pointer can always be called.
SystemRename replaceSystemRename(SystemRename call) { return current.exchange(call ? call : &kernelRename); }

} // namespace zuvo
