#include "desktop/ComPortSettings.h"

#include "desktop/config/ProfileStore.h"
#include "platform/serial/ComPortDevice.h"

#include <mutex>

namespace {

// The installed store; the serial layer's lookup may run on the OBD-II poll thread.
std::mutex g_storeMutex;
IProfileStore* g_pStore = nullptr;

std::string Key(int nPort)
{
    return "COM" + std::to_string(nPort);
}

}  // namespace

void InstallComPortSettings(IProfileStore& store)
{
    {
        std::lock_guard lock(g_storeMutex);
        g_pStore = &store;
    }
    SetComPortLookup([](int nPort) -> std::optional<std::string> {
        std::string device = GetComPortSetting(nPort);
        if (device.empty())
            return std::nullopt;
        return device;
    });
}

void RemoveComPortSettings()
{
    SetComPortLookup({});
    std::lock_guard lock(g_storeMutex);
    g_pStore = nullptr;
}

std::string GetComPortSetting(int nPort)
{
    std::lock_guard lock(g_storeMutex);
    return g_pStore ? g_pStore->GetProfileString("Ports", Key(nPort), "") : std::string();
}

bool SetComPortSetting(int nPort, const std::string& device)
{
    std::lock_guard lock(g_storeMutex);
    return g_pStore && g_pStore->WriteProfileString("Ports", Key(nPort), device);
}
