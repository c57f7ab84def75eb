#include "platform/serial/SerialDeviceList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The names in folder that start with prefix and go on with nothing but digits (all names when
// the prefix is empty), as full paths.
std::vector<std::string> NamesIn(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::pair<std::string, std::string>> found;  // (name, path)
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = name.substr(prefix.size());
        if (!prefix.empty() &&
            (number.empty() || !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })))
            continue;
        found.emplace_back(name, it->path().string());
    }
    // Shorter numbers first, so ttyS2 sorts before ttyS10; then by name.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    std::vector<std::string> paths;
    for (auto& entry : found)
        paths.push_back(std::move(entry.second));
    return paths;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& devFolder)
{
    const fs::path folder(devFolder);
    std::vector<std::string> devices;
    std::vector<std::string> byId = NamesIn(folder / "serial" / "by-id", "");
    std::sort(byId.begin(), byId.end());
    devices.insert(devices.end(), byId.begin(), byId.end());
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        std::vector<std::string> kind = NamesIn(folder, prefix);
        devices.insert(devices.end(), kind.begin(), kind.end());
    }
    return devices;
}
