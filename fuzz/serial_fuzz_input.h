// The receiver fuzz targets serve their input as the receiver's bytes on the serial port;
// what the program sends is dropped.
#pragma once

#include "platform/clock.h"
#include "platform/serial_port.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace fuzzinput {

// The bytes still to be received.
inline std::string& ReceiverBytes()
{
    static std::string bytes;
    return bytes;
}

class InputPort final : public platform::SerialPort {
public:
    bool Open(const std::string& device, const platform::SerialSettings&) override
    {
        device_ = device;
        return open_ = true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Configure(const platform::SerialSettings&) override { return open_; }
    int Read(unsigned char* buffer, int count, int timeoutMs) override
    {
        std::string& input = ReceiverBytes();
        if (input.empty()) {
            platform::GetClock().Sleep(std::max(timeoutMs, 1));
            return 0;
        }
        const int n = std::min(count, static_cast<int>(input.size()));
        std::memcpy(buffer, input.data(), static_cast<std::size_t>(n));
        input.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int Write(const unsigned char*, int count) override { return count; }
    int BytesWaiting() override { return static_cast<int>(ReceiverBytes().size()); }
    std::string LastError() const override { return {}; }
    const std::string& Device() const override { return device_; }

private:
    std::string device_;
    bool open_ = false;
};

}  // namespace fuzzinput
