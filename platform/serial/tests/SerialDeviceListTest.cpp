#include "platform/serial/SerialDeviceList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A device folder of the test's own, with empty files standing in for the device nodes.
class DeviceFolder {
public:
    DeviceFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-dev-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~DeviceFolder()
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    void Add(const std::string& name)
    {
        const fs::path path = m_root / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path.string()).put('\0');
    }
    std::string Path(const std::string& name = {}) const { return (m_root / name).string(); }

private:
    fs::path m_root;
};

}  // namespace

TEST(SerialDeviceList, StableNamesFirstThenAdaptersThenBuiltInPortsInNumberOrder)
{
    DeviceFolder dev;
    ASSERT_FALSE(dev.Path().empty());
    for (const char* name : {"ttyS10", "ttyS2", "ttyS0", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty", "tty1", "null",
                             "ttyUSB", "ttySx", "ttyprintk", "serial/by-id/usb-Prolific_USB-Serial-if00-port0",
                             "serial/by-id/usb-FTDI_FT232R_A1B2C3-if00-port0"})
        dev.Add(name);
    const std::vector<std::string> expected = {
        dev.Path("serial/by-id/usb-FTDI_FT232R_A1B2C3-if00-port0"),
        dev.Path("serial/by-id/usb-Prolific_USB-Serial-if00-port0"),
        dev.Path("ttyUSB0"),
        dev.Path("ttyUSB1"),
        dev.Path("ttyACM0"),
        dev.Path("ttyS0"),
        dev.Path("ttyS2"),
        dev.Path("ttyS10"),
    };
    EXPECT_EQ(ListSerialDevices(dev.Path()), expected);
}

TEST(SerialDeviceList, AFolderWithoutDevicesOrMissingListsNothing)
{
    DeviceFolder dev;
    dev.Add("null");
    EXPECT_TRUE(ListSerialDevices(dev.Path()).empty());
    EXPECT_TRUE(ListSerialDevices(dev.Path("missing")).empty());
}
