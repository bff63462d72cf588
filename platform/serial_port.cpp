// The termios serial port: exclusive open (an advisory lock stands in for the
// no-sharing open), raw mode, poll() for read time-outs, FIONREAD for the queue count.
#include "platform/serial_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

int SerialPort::ReadByte(int timeoutMs)
{
    unsigned char b = 0;
    // A time-out (0) and a failure (-1) both become -1 here. The byte is unsigned, so a received
    // 0xFF answers 255 and cannot be taken for -1.
    return Read(&b, 1, timeoutMs) == 1 ? b : -1;
}

int SerialPort::Write(const std::string& bytes)
{
    return Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

namespace {

struct RateCode {
    int baud;
    speed_t code;
};
constexpr RateCode kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool RateToCode(int baud, speed_t& code)
{
    // Only exact matches count: 9600 gives B9600, while 14400 answers false and leaves the code
    // untouched.
    for (const RateCode& r : kRates) {
        if (r.baud == baud) {
            code = r.code;
            return true;
        }
    }
    return false;
}

class TermiosPort final : public SerialPort {
public:
    ~TermiosPort() override { Close(); }

    bool Open(const std::string& device, const SerialSettings& settings) override
    {
        // Refused before device_ changes, so the port already open keeps its name and descriptor.
        if (fd_ >= 0) {
            error_ = "port already open";
            return false;
        }
        device_ = device;
        // O_NONBLOCK keeps the open from waiting for a carrier signal and stays in force, so Read
        // and Write do their waiting in poll(). O_NOCTTY stops the line from becoming the
        // program's controlling terminal.
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error_ = device + ": " + std::strerror(errno);
            return false;
        }
        if (!isatty(fd)) {
            error_ = device + ": not a serial device";
            ::close(fd);
            return false;
        }
        // The lock belongs to this opening of the device, so a second port object in the same
        // program is refused as well. LOCK_NB makes a taken lock fail at once instead of waiting
        // for it.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error_ = device + ": in use by another program";
            ::close(fd);
            return false;
        }
        // Set before Configure, which works on fd_. If the settings are refused, Close gives back
        // both lock and descriptor, and error_ still holds the reason.
        fd_ = fd;
        if (!Configure(settings)) {
            Close();
            return false;
        }
        int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd_, TIOCMBIS, &lines);  // not every device has modem lines (pseudo-terminals)
        // Drops bytes queued before the new settings took effect, so that the first Read does not
        // deliver them.
        tcflush(fd_, TCIOFLUSH);
        return true;
    }

    void Close() override
    {
        if (fd_ < 0) return;
        flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }

    bool IsOpen() const override { return fd_ >= 0; }

    bool Configure(const SerialSettings& s) override
    {
        if (fd_ < 0) return false;
        speed_t speed{};
        // Checked before the terminal is touched: a refused rate leaves an open port running with
        // its former settings.
        if (!RateToCode(s.baud, speed)) {
            error_ = "baud rate " + std::to_string(s.baud) + " not supported";
            return false;
        }
        termios tio{};
        if (tcgetattr(fd_, &tio) != 0) {
            error_ = device_ + ": " + std::strerror(errno);
            return false;
        }
        cfmakeraw(&tio);
        // CLOCAL ignores the modem status lines, so a device without carrier detect still works;
        // CREAD turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD;
        // Cleared first because the cases below only add bits; a former setting would otherwise
        // mix with the new one. 7 data bits, even parity and one stop bit then end as CS7 |
        // PARENB.
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
        switch (s.dataBits) {
        case 5: tio.c_cflag |= CS5; break;
        case 6: tio.c_cflag |= CS6; break;
        case 7: tio.c_cflag |= CS7; break;
        default: tio.c_cflag |= CS8; break;
        }
        // CMSPAR turns the parity bit into a constant: with PARODD it is always 1 (mark), without
        // it always 0 (space).
        switch (s.parity) {
        case SerialParity::None: break;
        case SerialParity::Odd: tio.c_cflag |= PARENB | PARODD; break;
        case SerialParity::Even: tio.c_cflag |= PARENB; break;
        case SerialParity::Mark: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case SerialParity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
        }
        // One and a half stop bits exist only with 5 data bits; termios has only 1 or 2.
        if (s.stopBits != SerialStopBits::One) tio.c_cflag |= CSTOPB;
        // cfmakeraw clears only IXON of these three. With software flow control left on, the bytes
        // 0x11 and 0x13 in binary data would be taken as start and stop signals.
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // With both at zero, read() returns at once with what is queued; the time-out is handled
        // by poll() in Read.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
        if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
            error_ = device_ + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    int Read(unsigned char* buffer, int count, int timeoutMs) override
    {
        const int fd = fd_;
        if (fd < 0) return -1;
        if (count <= 0) return 0;
        pollfd p{fd, POLLIN, 0};
        int r;
        do {
            r = poll(&p, 1, timeoutMs);
        } while (r < 0 && errno == EINTR);
        if (r < 0) return -1;
        if (r == 0) return 0;
        // Only an invalid descriptor ends here. A hang-up or error goes on to read(), which can
        // still deliver bytes that arrived before it.
        if (p.revents & POLLNVAL) return -1;
        const ssize_t n = ::read(fd, buffer, static_cast<size_t>(count));
        // Having nothing to read after all, or being interrupted, counts as a time-out, so the
        // caller simply tries again.
        if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
        if (n == 0) {
            // A hung-up line (the other end of a pseudo-terminal closed) reads as end of
            // file at once; pause so that a polling reader does not spin.
            poll(nullptr, 0, timeoutMs);
            return 0;
        }
        return static_cast<int>(n);
    }

    int Write(const unsigned char* data, int count) override
    {
        const int fd = fd_;
        if (fd < 0 || count <= 0) return 0;
        int done = 0;
        // The driver may take only part of the data. If it accepts 6 of 10 bytes, the next turn
        // offers the 4 that start at data + 6.
        while (done < count) {
            const ssize_t n = ::write(fd, data + done, static_cast<size_t>(count - done));
            if (n > 0) {
                done += static_cast<int>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                // The second is counted anew for each wait, so a slow line that keeps draining can
                // take longer in all. Giving up answers the short count and leaves error_
                // unchanged, so callers must compare the count with what they sent.
                if (poll(&p, 1, 1000) <= 0) break;  // the line does not drain: give up
            } else if (!(n < 0 && errno == EINTR)) {
                error_ = device_ + ": " + std::strerror(errno);
                break;
            }
        }
        return done;
    }

    int BytesWaiting() override
    {
        int n = 0;
        // A closed port or a failed query looks like an empty queue; use IsOpen to tell a closed
        // port apart.
        if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0) return 0;
        return n;
    }

    std::string LastError() const override { return error_; }
    const std::string& Device() const override { return device_; }

private:
    int fd_ = -1;
    std::string device_;
    std::string error_;
};

SerialPortFactory& Factory()
{
    // No reset: the serial port maker; a test's stand-in is installed and removed by the test
    static SerialPortFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort()
{
    // The first call fetches the stored factory, the second runs it; an empty std::function tests
    // false and leads to the termios port.
    if (Factory()) return Factory()();  // a test's own port; the program opens real devices
    return std::make_unique<TermiosPort>();
}

void InstallSerialPortFactory(SerialPortFactory factory) { Factory() = std::move(factory); }

bool IsSupportedBaudRate(int baud)
{
    speed_t code{};
    // Uses the same table as Configure, so a rate accepted here is not refused there as
    // unsupported.
    return RateToCode(baud, code);
}

}  // namespace platform
