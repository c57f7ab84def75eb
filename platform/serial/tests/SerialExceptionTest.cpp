#include "platform/serial/SerialException.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(SerialException, APermissionErrorSaysWhichGroupTheUserNeeds)
{
    const struct {
        int error;
        const char* systemText;
        bool namesTheGroup;
    } cases[] = {
        {EACCES, "Permission denied", true},
        {EPERM, "Operation not permitted", true},
        {EBUSY, "Device or resource busy", false},
        {ENOENT, "No such file or directory", false},
    };
    for (const auto& c : cases) {
        const CSerialException e(c.error);
        const std::string& message = e.GetErrorMessage();
        EXPECT_EQ(message.rfind(c.systemText, 0), 0u) << message;
        EXPECT_EQ(message.find("\"dialout\" group") != std::string::npos, c.namesTheGroup) << message;
        EXPECT_STREQ(e.what(), c.systemText);
    }
}
