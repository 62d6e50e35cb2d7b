// Under AddressSanitizer, a sized delete whose size differs from the
// allocation's is reported (new-delete-type-mismatch). Chromium inside the web
// engine deletes objects of its own so when a page is torn down, and
// AddressSanitizer's suppression files cannot name the caller of that check.
// This sized delete, linked into the programs that show web pages, lets
// through unchecked only such deletes called from the libraries listed below;
// every other delete, of our code or of any other library, is checked as
// before. Built into sanitizer builds only.
#include <cstddef>
#include <cstring>
#include <new>

#include <dlfcn.h>

// The sanitizer runtime's allocator queries (GCC installs no header of them).
extern "C" int __sanitizer_get_ownership(const volatile void* pointer);
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);

namespace {

// The libraries whose sized deletes are not checked for their size.
constexpr const char* librariesNotChecked[] = {"libQt6WebEngineCore.so"};

bool isNotChecked(const void* caller)
{
    Dl_info info{};
    if (dladdr(caller, &info) == 0 || !info.dli_fname)
        return false;
    for (const char* library : librariesNotChecked)
        if (std::strstr(info.dli_fname, library))
            return true;
    return false;
}

// The sanitizer's own operators, which these stand in front of.
template <class Operator> Operator sanitizers(const char* name)
{
    return reinterpret_cast<Operator>(dlsym(RTLD_NEXT, name));
}

} // namespace

void operator delete(void* pointer) noexcept
{
    static const auto next = sanitizers<void (*)(void*) noexcept>("_ZdlPv");
    next(pointer);
}

void operator delete(void* pointer, std::size_t size) noexcept
{
    // Only a size that differs is looked into: the caller's library is found
    // for those alone.
    if (pointer && __sanitizer_get_ownership(pointer) && __sanitizer_get_allocated_size(pointer) != size
        && isNotChecked(__builtin_return_address(0))) {
        ::operator delete(pointer); // unsized: nothing to compare
        return;
    }
    static const auto next = sanitizers<void (*)(void*, std::size_t) noexcept>("_ZdlPvm");
    next(pointer, size);
}
