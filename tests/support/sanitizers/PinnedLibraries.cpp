#include "support/sanitizers/PinnedLibraries.h"

#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace zuvo::test {

void pinLoadedLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            // The program itself has no name here and is never unloaded.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Opened once more, outside the walk (which holds the loader's lock), and
    // never closed: a library marked so is not unloaded.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace zuvo::test
