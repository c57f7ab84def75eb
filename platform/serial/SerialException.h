#pragma once
// The one exception of the serial-port layer: a failed open, configure, read or write, with the
// system's error code and its message text.
#include <stdexcept>
#include <string>

class CSerialException : public std::runtime_error {
public:
    explicit CSerialException(int nError);

    int GetError() const { return m_nError; }
    // The system's text for the error, e.g. "Device or resource busy". A permission error adds
    // what a Linux user usually lacks: membership of the group that owns the serial devices.
    const std::string& GetErrorMessage() const { return m_strMessage; }

private:
    int m_nError;
    std::string m_strMessage;
};
