#pragma once
// The rename call of the board files: renameat2() with its flags (0,
// RENAME_NOREPLACE, RENAME_EXCHANGE), returning 0 or -1 with errno set, as the
// call does. It goes through a pointer that a test may replace, to play a file
// system this machine does not have (an overlay whose lower layer answers
// EXDEV to every rename of a folder) or a process killed between two steps.
namespace zuvo {

using SystemRename = int (*)(const char* from, const char* to, unsigned int flags);

int systemRename(const char* from, const char* to, unsigned int flags);
// Makes `call` the rename call (none: the system's own) and returns the one
// it replaces. Safe to call while other threads rename.
SystemRename replaceSystemRename(SystemRename call);

} // namespace zuvo
