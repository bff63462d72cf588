// The serial port component (serial driver 2): a port with a receive buffer filled by
// its read thread and a send buffer drained by its write thread; the user-interface
// thread only copies bytes in and out and gets the data-available event.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class SerialPort;
}

namespace gps {

enum cpTComNumber { cnCOM1, cnCOM2, cnCOM3, cnCOM4, cnCOM5, cnCOM6, cnCOM7, cnCOM8, cnCOM9 };
enum cpTBaudRate {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600,
    br115200, br128000, br256000
};
enum cpTDataBits { db4, db5, db6, db7, db8 };
enum cpTParity { paNone, paOdd, paEven, paMark, paSpace };
enum cpTStopBits { sb1_0, sb1_5, sb2_0 };

int BaudRateValue(cpTBaudRate rate);  // the number in the name

class TCommPort {
public:
    TCommPort();
    ~TCommPort();
    TCommPort(const TCommPort&) = delete;
    TCommPort& operator=(const TCommPort&) = delete;

    // False without a message when already open; "Error opening com port" when the
    // device cannot be opened or refuses the settings.
    bool Open();
    void Close();
    bool Connected() const;

    int ReadData(unsigned char* buffer, int count);
    int ReadByte();  // -1 when the receive buffer is empty
    bool HasData() const { return receiveCount_.load() > 0; }
    int WriteData(const unsigned char* data, int count);  // bytes queued
    int SendString(const std::string& text);

    // The port: ComNumber maps to a device through the port table; DevicePath, when
    // set, is used as it is.
    cpTComNumber ComNumber = cnCOM2;
    std::string DevicePath;
    // The device Open uses.
    std::string Device() const;

    cpTBaudRate BaudRate() const { return baudRate_; }
    cpTParity Parity() const { return parity_; }
    cpTStopBits StopBits() const { return stopBits_; }
    cpTDataBits DataBits() const { return dataBits_; }
    int InBuffSize() const { return inBuffSize_; }
    int OutBuffSize() const { return outBuffSize_; }
    // Store the value and apply it at once when connected.
    void SetBaudRate(cpTBaudRate value);
    void SetParity(cpTParity value);
    void SetStopBits(cpTStopBits value);
    void SetDataBits(cpTDataBits value);
    // Only while the port is closed.
    void SetInBuffSize(int value);
    void SetOutBuffSize(int value);

    // Raised on the user-interface thread (through gps::RunOnUiThread) with the bytes
    // waiting in the receive buffer. Calls arriving while one is queued are merged.
    std::function<void(int count)> OnDataAvail;
    std::function<void()> OnOpen;
    std::function<void()> OnClose;

private:
    void ApplySettings();
    void ReadThreadLoop();
    void WriteThreadLoop();
    void RaiseDataAvail();

    std::unique_ptr<platform::SerialPort> port_;
    cpTBaudRate baudRate_ = br19200;
    cpTParity parity_ = paNone;
    cpTStopBits stopBits_ = sb1_0;
    cpTDataBits dataBits_ = db8;
    int inBuffSize_ = 4096;
    int outBuffSize_ = 4096;

    std::mutex receiveLock_, sendLock_;
    std::vector<unsigned char> receiveBuffer_, sendBuffer_;
    std::atomic<int> receiveCount_{0};
    std::atomic<bool> stop_{true};
    std::atomic<bool> open_{false};
    std::thread readThread_, writeThread_;
    // Lets a queued data-available call see that the component is gone.
    std::shared_ptr<std::atomic<bool>> alive_;
    std::atomic<bool> dataAvailQueued_{false};
};

}  // namespace gps
