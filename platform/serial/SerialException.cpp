#include "platform/serial/SerialException.h"

#include <cerrno>
#include <system_error>

namespace {

std::string SystemText(int nError)
{
    return std::error_code(nError, std::generic_category()).message();
}

std::string MessageText(int nError)
{
    std::string text = SystemText(nError);
    if (nError == EACCES || nError == EPERM)
        text += "\nTo use serial ports you must be in the \"dialout\" group\n"
                "(sudo adduser $USER dialout, then log out and in again).";
    return text;
}
}  // namespace

CSerialException::CSerialException(int nError)
    : std::runtime_error(SystemText(nError)), m_nError(nError), m_strMessage(MessageText(nError))
{
}
