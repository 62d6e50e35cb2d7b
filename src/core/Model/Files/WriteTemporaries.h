#pragma once
// The names of the files a write makes before it is complete: the atomic
// writer's ".<name>.<random>" beside the file it replaces, and the folder
// copy's ".zuvo-copy-<random>". A kill in the middle of a write leaves them
// behind; they are never board content, so copies leave them out and the
// start-up repair removes them.
#include <string>
#include <string_view>

namespace zuvo {

// The prefix of the atomic writer's temporary for the file `name`.
std::string atomicWriteTemporaryPrefix(std::string_view name);
// The prefix of the folder copy's temporary files.
inline constexpr std::string_view kCopyTemporaryPrefix = ".zuvo-copy-";

// Whether the name is one of the temporaries above. The random tail is the
// base-36 number the writers draw; the atomic writer's names all carry an
// extension (".board.json.<random>", ".<id>.zuvo.retitle.<random>"), so a
// hidden file such as ".notes.backup" is not taken for one.
bool isWriteTemporaryName(std::string_view name);

} // namespace zuvo
