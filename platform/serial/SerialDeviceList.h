#pragma once
// The serial devices present under a device folder (normally /dev), in the order a user looks
// for the head unit: the stable names of serial/by-id first (they name the adapter and survive
// replugging), then USB adapters (ttyUSB*), modem-class adapters (ttyACM*) and the built-in
// ports (ttyS*). Within a kind, names sort by their number, so ttyS2 comes before ttyS10. A
// folder that cannot be read lists nothing.
#include <string>
#include <vector>

std::vector<std::string> ListSerialDevices(const std::string& devFolder = "/dev");
