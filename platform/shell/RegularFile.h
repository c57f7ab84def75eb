#pragma once
// Reading the small files of the desktop (user-dirs.dirs, our own desktop entries) that anyone
// with access to the home folder may have replaced: a named pipe or a device there must not
// hang the reader in open() or read(), so only regular files are read.
#include <cstddef>
#include <string>

enum class EReadResult { Read, Missing, Refused };

// Reads the whole file into strText when it is a regular file of at most nMaxSize bytes.
// Missing: there is no such file. Refused: anything else (not a regular file, too large, an
// error), with strText empty.
EReadResult ReadRegularFile(const std::string& strPath, std::size_t nMaxSize, std::string& strText);
