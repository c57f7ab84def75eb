#pragma once
// Where a file that replaces another goes and with what mode: beside its target, in the target's
// folder, with the mode a new file would get.
#include <string>
#include <sys/types.h>

// The folder of path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);
// 0666 less the process's umask.
mode_t NewFileMode();
