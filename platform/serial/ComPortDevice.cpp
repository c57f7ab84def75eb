#include "platform/serial/ComPortDevice.h"

#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_lookupMutex;
ComPortLookup g_lookup;
}  // namespace

std::string GetComPortDevice(int nPort)
{
    const std::string strNumber = std::to_string(nPort);
    if (const char* pszEnv = std::getenv(("KORVANE_COM" + strNumber).c_str()); pszEnv && *pszEnv)
        return pszEnv;
    {
        std::lock_guard lock(g_lookupMutex);
        if (g_lookup) {
            if (std::optional<std::string> device = g_lookup(nPort); device && !device->empty())
                return *device;
        }
    }
    return "/dev/ttyS" + std::to_string(static_cast<long long>(nPort) - 1);
}

void SetComPortLookup(ComPortLookup lookup)
{
    std::lock_guard lock(g_lookupMutex);
    g_lookup = std::move(lookup);
}
