// The serial port component over the platform port: read thread (wakes at least every
// 100 ms), write thread (every 10 ms), two locked buffers.
#include "gps/comm_port.h"

#include "core/globals.h"
#include "gps/main_thread_dispatch.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/dialogs.h"
#include "platform/serial_port.h"

#include <algorithm>

namespace gps {

// The enum's value is the index, so the table must keep the enum's order: value 6 gives 9600. The
// value must lie between 0 and 14.
int BaudRateValue(cpTBaudRate rate)
{
    static const int values[] = {110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                                 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return values[rate];
}

TCommPort::TCommPort() : port_(platform::CreateSerialPort()), alive_(std::make_shared<std::atomic<bool>>(true)) {}

// Close joins both threads first, so they can queue no new delivery. Clearing alive_ then makes
// those already queued return without touching the object, given that it is destroyed on the
// user-interface thread.
TCommPort::~TCommPort()
{
    Close();
    *alive_ = false;
}

std::string TCommPort::Device() const
{
    // ComNumber counts from 0 while the platform call gets it plus one, so 0 asks for port 1. A
    // DevicePath that is set takes precedence.
    return DevicePath.empty() ? platform::ComPortDevicePath(ComNumber + 1) : DevicePath;
}

bool TCommPort::Connected() const { return port_->IsOpen(); }

namespace {
platform::SerialSettings SettingsOf(cpTBaudRate baud, cpTParity parity, cpTStopBits stop, cpTDataBits bits)
{
    platform::SerialSettings s;
    s.baud = BaudRateValue(baud);
    // The enum's value plus 4 is the number of bits: value 4 means 8 data bits.
    s.dataBits = 4 + static_cast<int>(bits);
    s.parity = static_cast<platform::SerialParity>(parity);
    s.stopBits = stop == sb1_0 ? platform::SerialStopBits::One
               : stop == sb1_5 ? platform::SerialStopBits::OneAndHalf
                               : platform::SerialStopBits::Two;
    return s;
}
}  // namespace

void TCommPort::ApplySettings()
{
    if (Connected()) port_->Configure(SettingsOf(baudRate_, parity_, stopBits_, dataBits_));
}

void TCommPort::SetBaudRate(cpTBaudRate value) { baudRate_ = value; ApplySettings(); }
void TCommPort::SetParity(cpTParity value) { parity_ = value; ApplySettings(); }
void TCommPort::SetStopBits(cpTStopBits value) { stopBits_ = value; ApplySettings(); }
void TCommPort::SetDataBits(cpTDataBits value) { dataBits_ = value; ApplySettings(); }
void TCommPort::SetInBuffSize(int value) { if (!open_ && value > 0) inBuffSize_ = value; }
void TCommPort::SetOutBuffSize(int value) { if (!open_ && value > 0) outBuffSize_ = value; }

bool TCommPort::Open()
{
    if (open_) return false;
    port_ = platform::CreateSerialPort();
    if (!port_->Open(Device(), SettingsOf(baudRate_, parity_, stopBits_, dataBits_))) {
        platform::ShowMessage(core::ResourceString("Error opening com port"));
        return false;
    }
    receiveBuffer_.clear();
    receiveBuffer_.reserve(static_cast<std::size_t>(inBuffSize_));
    sendBuffer_.clear();
    receiveCount_ = 0;
    // Close leaves this true, so it has to be cleared before the threads start, or both loops
    // would end at once.
    stop_ = false;
    readThread_ = std::thread([this] { ReadThreadLoop(); });
    writeThread_ = std::thread([this] { WriteThreadLoop(); });
    open_ = true;
    if (OnOpen) OnOpen();  // no handler: allowed, as on every component
    return true;
}

// The threads are joined before the port is closed, so neither is left using it. Bytes not yet
// sent or read are discarded. Neither of the two threads may call this, as a thread cannot join
// itself.
void TCommPort::Close()
{
    stop_ = true;
    if (!open_) return;
    if (writeThread_.joinable()) writeThread_.join();
    if (readThread_.joinable()) readThread_.join();
    port_->Close();
    {
        std::lock_guard<std::mutex> guard(receiveLock_);
        receiveBuffer_.clear();
        receiveCount_ = 0;
    }
    {
        std::lock_guard<std::mutex> guard(sendLock_);
        sendBuffer_.clear();
    }
    open_ = false;
    if (OnClose) OnClose();  // no handler: allowed, as on every component
}

void TCommPort::ReadThreadLoop()
{
    std::vector<unsigned char> chunk;
    while (!stop_) {
        int room;
        {
            std::lock_guard<std::mutex> guard(receiveLock_);
            // Only this thread adds bytes, so the room can only grow once the lock is released,
            // and the insert below keeps the buffer within inBuffSize_.
            room = inBuffSize_ - static_cast<int>(receiveBuffer_.size());
        }
        if (room <= 0) {
            // The receive buffer is full until the user-interface side takes bytes.
            platform::SystemClock().Sleep(100);
            RaiseDataAvail();
            continue;
        }
        chunk.resize(static_cast<std::size_t>(room));
        const int n = port_->Read(chunk.data(), room, 100);
        if (n > 0) {
            std::lock_guard<std::mutex> guard(receiveLock_);
            receiveBuffer_.insert(receiveBuffer_.end(), chunk.begin(), chunk.begin() + n);
            receiveCount_ = static_cast<int>(receiveBuffer_.size());
        } else if (n < 0) {
            platform::SystemClock().Sleep(100);  // a failed read is skipped; go on
        }
        // Raised on each pass while bytes remain, not just for new ones, so a handler that took
        // only a part is called again.
        if (receiveCount_ > 0) RaiseDataAvail();
    }
}

void TCommPort::RaiseDataAvail()
{
    // At most one delivery is queued at a time: exchange sets the flag and tells whether it was
    // set already.
    if (!OnDataAvail || dataAvailQueued_.exchange(true)) return;
    std::weak_ptr<std::atomic<bool>> token = alive_;
    RunOnUiThread([this, token] {
        const auto alive = token.lock();
        if (!alive || !*alive) return;
        // Cleared before the handler runs, so bytes arriving meanwhile can queue another call. The
        // count is read afresh, since ReadData may have emptied the buffer after the queuing.
        dataAvailQueued_ = false;
        const int count = receiveCount_.load();
        if (count > 0 && OnDataAvail) OnDataAvail(count);
    });
}

void TCommPort::WriteThreadLoop()
{
    std::vector<unsigned char> pending;
    while (!stop_) {
        {
            std::lock_guard<std::mutex> guard(sendLock_);
            // A copy is sent, so WriteData need not wait for the port. New bytes join at the end,
            // so after a write of 3 out of 10 the first 3 are still the ones to erase.
            pending = sendBuffer_;
        }
        if (!pending.empty()) {
            const int written = port_->Write(pending.data(), static_cast<int>(pending.size()));
            if (written > 0) {
                std::lock_guard<std::mutex> guard(sendLock_);
                sendBuffer_.erase(sendBuffer_.begin(), sendBuffer_.begin() + written);
            }
        }
        platform::SystemClock().Sleep(10);
    }
}

int TCommPort::ReadData(unsigned char* buffer, int count)
{
    if (!Connected() || count <= 0) return 0;
    std::lock_guard<std::mutex> guard(receiveLock_);
    const int n = std::min(count, static_cast<int>(receiveBuffer_.size()));
    std::copy(receiveBuffer_.begin(), receiveBuffer_.begin() + n, buffer);
    receiveBuffer_.erase(receiveBuffer_.begin(), receiveBuffer_.begin() + n);
    receiveCount_ = static_cast<int>(receiveBuffer_.size());
    return n;
}

int TCommPort::ReadByte()
{
    unsigned char b = 0;
    // A received zero byte gives 0, and -1 means that nothing was there to read.
    return ReadData(&b, 1) == 1 ? b : -1;
}

int TCommPort::WriteData(const unsigned char* data, int count)
{
    if (!Connected() || count <= 0) return 0;
    std::lock_guard<std::mutex> guard(sendLock_);
    // Takes only what fits: with outBuffSize_ at 100 and 90 bytes queued, a call with 20 queues 10
    // and returns 10. The caller has to offer the rest again.
    const int n = std::min(count, outBuffSize_ - static_cast<int>(sendBuffer_.size()));
    if (n <= 0) return 0;
    sendBuffer_.insert(sendBuffer_.end(), data, data + n);
    return n;
}

int TCommPort::SendString(const std::string& text)
{
    if (text.empty()) return 0;
    return WriteData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

}  // namespace gps
