// Port-number mapping and the termios port's own checks.
#include "platform/com_ports.h"
#include "platform/serial_port.h"

#include <gtest/gtest.h>

namespace {

TEST(ComPorts, NumbersNamesAndPaths)
{
    // The port-to-device mapping outlives a single test, so it is cleared here and again at the
    // end; a leftover entry could change what another test resolves.
    platform::ClearComPortDevices();
    platform::SetComPortDevice(2, "ttyUSB0");
    platform::SetComPortDevice(8, "/dev/serial/by-id/gps");
    struct {
        const char* text;
        std::string device;
    } cases[] = {
        {"2", "/dev/ttyUSB0"},
        {"COM2", "/dev/ttyUSB0"},
        {" com8 ", "/dev/serial/by-id/gps"},
        {"/dev/pts/7", "/dev/pts/7"},
        {"ttyACM1", "/dev/ttyACM1"},
        {"COM0", ""},
        {"12", ""},
        {"", ""},
    };
    // "2", "COM2" and " com8 " go through the mapping set above, blanks and case ignored, while
    // "ttyACM1" is no port number and just gains "/dev/".
    for (const auto& c : cases) EXPECT_EQ(platform::ResolveComPortText(c.text), c.device) << c.text;
    EXPECT_EQ(platform::ComPortDevicePath(0), "");
    EXPECT_EQ(platform::ComPortDevicePath(10), "");
    EXPECT_FALSE(platform::ComPortDevicePath(1).empty());  // a present device or /dev/ttyS0
    platform::ClearComPortDevices();
}

TEST(SerialPort, RefusesWhatIsNoSerialDevice)
{
    auto port = platform::CreateSerialPort();
    EXPECT_FALSE(port->Open("/dev/null", {}));  // not a terminal
    EXPECT_FALSE(port->Open("/nonexistent/tty", {}));
    EXPECT_FALSE(port->IsOpen());
    // After both failed opens a read yields -1, which no byte from 0 to 255 can equal.
    EXPECT_EQ(port->ReadByte(0), -1);
    // termios defines B57600 but has no constant for 56000.
    EXPECT_FALSE(platform::IsSupportedBaudRate(56000));
    EXPECT_TRUE(platform::IsSupportedBaudRate(57600));
}

}  // namespace
