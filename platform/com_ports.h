// Port numbers ("COMn", n = 1..9) to serial device paths: a configured table (the
// settings file's "Serial Ports" section, keys "COM1".."COM9") over the serial devices
// present on the machine (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, in that order).
#pragma once

#include <string>
#include <vector>

namespace platform {

// The settings section and key of port n.
inline constexpr const char* kSerialPortsSection = "Serial Ports";
std::string ComPortKey(int port);  // "COM1"

// Sets the configured device of port n (1..9); an empty device clears the entry. A bare
// device name ("ttyUSB0") means the device under /dev.
void SetComPortDevice(int port, const std::string& device);
void ClearComPortDevices();

// The device of port n: the configured entry, else the n-th present serial device, else
// "/dev/ttyS" + (n - 1). Empty for a number outside 1..9.
std::string ComPortDevicePath(int port);

// A port given as text: "3" or "COM3" by number, a full path ("/dev/ttyUSB0") as it is,
// a bare device name under /dev. Empty when the text names no port.
std::string ResolveComPortText(const std::string& text);

// True when the path names a device a serial link can be opened on (a character device:
// a serial port, a USB adapter, a pseudo-terminal); the device is not opened.
bool NamesSerialDevice(const std::string& path);

// Serial devices present, in the default order. Built-in UART nodes count only when the
// kernel found a port behind them.
std::vector<std::string> ListSerialDevices();

}  // namespace platform
