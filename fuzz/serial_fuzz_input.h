// The receiver fuzz targets serve their input as the receiver's bytes on the serial port:
// all of it on the line at once, or split into replies of which each comes on the line only
// after the program's next write, as a receiver answers a request (a link that passes over
// what waits on the line before it asks would otherwise read every reply before its
// request). What the program sends is dropped. Every read, and every look at an empty line,
// moves the fake clock on, so that time-outs and resends come after a bounded number of
// steps and a run stays fast.
#pragma once

#include "app/program_state.h"
#include "core/globals.h"
#include "fuzz/idle_store_hooks.h"
#include "fuzz/scratch_file.h"
#include "geodesy/datums.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/serial_port.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace fuzzinput {

// The bytes on the line, still to be read.
inline std::string& ReceiverBytes()
{
    static std::string bytes;
    return bytes;
}

// The replies still to come: the program's next write puts the first on the line.
inline std::deque<std::string>& PendingReplies()
{
    static std::deque<std::string> replies;
    return replies;
}

enum class Serving { AllAtOnce, RepliesToRequests };

// What stands between two replies of an input served as replies.
inline constexpr std::string_view kReplySeparator = "<next>";

// Serves the input: all on the line now, or split at each separator into replies
// (the first comes on the line with the first write).
inline void ServeInput(std::string_view input, Serving serving)
{
    ReceiverBytes().clear();
    PendingReplies().clear();
    if (serving == Serving::AllAtOnce) {
        ReceiverBytes() = input;
        return;
    }
    for (;;) {
        const std::size_t end = input.find(kReplySeparator);
        PendingReplies().emplace_back(input.substr(0, end));
        if (end == std::string_view::npos) return;
        input.remove_prefix(end + kReplySeparator.size());
    }
}

class InputPort final : public platform::SerialPort {
public:
    static constexpr int kSilentPollMs = 100;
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
        if (std::this_thread::get_id() != owner_) {
            // A receive thread: the fake clock and the bytes belong to the fuzzing thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        }
        if (input.empty()) {
            platform::GetClock().Sleep(std::max(timeoutMs, 1));
            return 0;
        }
        platform::GetClock().Sleep(1);
        const int n = std::min(count, static_cast<int>(input.size()));
        std::memcpy(buffer, input.data(), static_cast<std::size_t>(n));
        input.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int Write(const unsigned char*, int count) override
    {
        if (count > 0 && std::this_thread::get_id() == owner_ && !PendingReplies().empty()) {
            ReceiverBytes() += PendingReplies().front();
            PendingReplies().pop_front();
        }
        return count;
    }
    // A silent receiver: the polling loops wait out their time-outs in a few steps.
    int BytesWaiting() override
    {
        if (ReceiverBytes().empty()) platform::GetClock().Sleep(kSilentPollMs);
        return static_cast<int>(ReceiverBytes().size());
    }
    std::string LastError() const override { return {}; }
    const std::string& Device() const override { return device_; }

private:
    std::thread::id owner_ = std::this_thread::get_id();
    std::string device_;
    bool open_ = false;
};

// The user agrees to every transfer's question ("Clear ALL the Routes from the Map") so that
// the download runs, but saves nothing when asked: no file is written by name.
class AgreeingDialogs final : public platform::DialogService {
public:
    platform::ModalResult MessageDlg(const std::string& text, platform::MsgDlgType, unsigned buttons,
                                     const std::string&) override
    {
        const bool saveQuestion = text.find("Save") != std::string::npos;
        if (buttons & platform::mbYes) return saveQuestion ? platform::ModalResult::No : platform::ModalResult::Yes;
        if (saveQuestion && (buttons & platform::mbCancel)) return platform::ModalResult::Cancel;
        return platform::ModalResult::Ok;
    }
    void ShowMessage(const std::string&) override {}
    platform::FileDialogAnswer RunFileDialog(const platform::FileDialog&) override { return {}; }
    bool SelectFolder(const std::string&, std::string&) override { return false; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
};

// Each run starts from the program's initial state, as each test does: every registered
// reset (the receiver links of every make among them, and the stores a download fills),
// then a fake clock, the input port as the only serial port serving the given bytes, the
// make, a loaded map (transfers want one) and a scratch program folder for the logs and
// records a transfer writes.
inline void StartReceiverRun(const char* make, const std::uint8_t* data, std::size_t size, Serving serving)
{
    static platform::FakeClock clock;
    static AgreeingDialogs dialogs;
    static const std::string folder = [] {
        const std::string f = FuzzScratchFolder() + "/gps";
        std::filesystem::create_directories(f);
        return f;
    }();
    gps::CloseGpsSerial();
    app::ResetAllState();
    platform::InstallDialogs(&dialogs);
    FillIdleStoreHooks();
    core::TheProgramFiles().ProgramFolder = folder;
    core::TheSettings().SerialDriver = 1;
    core::TheSettings().GpsMake = make;
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    platform::InstallClock(&clock);
    platform::InstallSerialPortFactory([] { return std::make_unique<InputPort>(); });
    ServeInput({reinterpret_cast<const char*>(data), size}, serving);
}

}  // namespace fuzzinput
