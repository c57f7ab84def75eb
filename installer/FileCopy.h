#pragma once
// Copies one file of the distribution into the install folder.
#include <string>

// strSource to strDestination in chunks of 4096 bytes. The copy replaces an older file only once
// it is complete: after any failure the destination is as it was before. A source with an
// executable bit gives an executable copy. On failure strError gets the short text the installer
// prints: "open read error", "not a regular file" (a folder, a named pipe, a device: never
// opened in a way that could wait), "open write error", "out of memory", "read error" or
// "write error".
// Equal texts copy nothing and count as done.
bool CopyInstallFile(const std::string& strSource, const std::string& strDestination, std::string& strError);
