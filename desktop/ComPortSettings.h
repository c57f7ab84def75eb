#pragma once
// The settings side of the COM-port mapping: a port number can name another device in the
// settings (section "Ports", key "COM<n>"), so a USB serial adapter or a simulator's terminal
// stands in for /dev/ttyS<n-1>. The environment variable KORVANE_COM<n> still comes first.
#include <string>

class IProfileStore;

// Installs the lookup over the store, which must outlive it; RemoveComPortSettings takes it away.
void InstallComPortSettings(IProfileStore& store);
void RemoveComPortSettings();

// The device the settings name for the port, empty when they name none (or nothing is installed).
std::string GetComPortSetting(int nPort);
// Names the device for the port in the installed settings; an empty name goes back to the
// default device. False when nothing is installed or the store refused the value.
bool SetComPortSetting(int nPort, const std::string& device);
