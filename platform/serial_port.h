// The serial port interface shared by both receiver drivers and the autopilot output,
// and its POSIX termios implementation. Tests drive it through a pseudo-terminal pair.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };

struct SerialSettings {
    int baud = 9600;
    int dataBits = 8;  // 5..8 (4 is not offered by the terminal driver)
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
};

// One open serial device. Reads may run on one thread while writes run on another; Open,
// Configure and Close belong to the owning thread.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens the device for exclusive use, raw 8-bit, no flow control, DTR and RTS on.
    // False (with LastError) when the device cannot be opened or the settings are refused.
    virtual bool Open(const std::string& device, const SerialSettings& settings) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Applies new settings to the open device.
    virtual bool Configure(const SerialSettings& settings) = 0;
    // Waits at most timeoutMs for the first byte, then takes what is queued, up to
    // count. Answers the bytes read: 0 on a time-out, -1 when the port is closed or failed.
    virtual int Read(unsigned char* buffer, int count, int timeoutMs) = 0;
    // Writes all bytes unless the device fails; answers the bytes written.
    virtual int Write(const unsigned char* data, int count) = 0;
    // Bytes received and not yet read.
    virtual int BytesWaiting() = 0;
    virtual std::string LastError() const = 0;
    virtual const std::string& Device() const = 0;

    // One byte (0..255) or -1 when none came within the time-out.
    int ReadByte(int timeoutMs);
    int Write(const std::string& bytes);
};

// A new port: the termios port, or what the installed factory makes.
std::unique_ptr<SerialPort> CreateSerialPort();
// Tests put simulated devices behind the drivers; an empty factory restores termios.
// Drivers take a new port at each open, so the factory reaches ports opened after it.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
void InstallSerialPortFactory(SerialPortFactory factory);

// Whether the terminal driver offers this rate exactly.
bool IsSupportedBaudRate(int baud);

}  // namespace platform
