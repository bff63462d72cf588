// Both serial drivers behind the operations the receiver protocols call, the receive
// thread of driver 1 and the byte feed of driver 2 into the shared line assembly.
#include "gps/serial_link.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "gps/comm_port.h"
#include "gps/line_assembler.h"
#include "gps/nmea_host.h"
#include "gps/received_line_sink.h"
#include "gps/receiver_drivers.h"
#include "gps/main_thread_dispatch.h"
#include "platform/com_ports.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/serial_port.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace gps {

// Puts two serial drivers behind one set of calls: CommMode picks the branch, and both feed the
// same line assembler. OpenSerialPort reads the port table from the settings file, stores the
// caller's settings for the driver in use, then opens the port with them. Received bytes come from
// ReadLoop's thread with driver 1 and from Cp2DataAvail with driver 2, and finished lines leave
// through PostLine. When both roles name one device, the autopilot output writes through the GPS
// port. The reading thread has to end before its port is closed.
TOwnPortSettings OwnPortSettings;

namespace {

// Linux has no 56000 rate: the table entry of 57600 opens at 57600.
constexpr int kOwnBaudTable[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 256000};

struct OwnDriver {
    std::unique_ptr<platform::SerialPort> gps = platform::CreateSerialPort();
    std::unique_ptr<platform::SerialPort> autopilot = platform::CreateSerialPort();
    bool autopilotSharesGps = false;  // the autopilot writes through the GPS port (either driver)
    // Devices named by the roles' "Com Port" settings; empty: by port number.
    std::string gpsDevice, autopilotDevice;
    // How long ReadGpsByte waits for a byte with driver 1: 0 until StartReadThread makes it 100,
    // and 0 again after StopReadThread or the close of an open port.
    std::atomic<int> readTimeoutMs{0};
};

OwnDriver& Own()
{
    // No reset: the ports the serial port factory in force makes at their first use; the
    // link's reset (below) puts its settings back.
    static OwnDriver own;
    return own;
}

LineAssembler receiveAssembler;
std::atomic<bool> readThreadStop{true};
std::thread readThread;
// Driver 1's framing, fixed by StartReadThread for as long as the thread runs, so a change of the
// PVT setting counts from the next start. Driver 2 asks CurrentFraming for each byte instead.
std::atomic<int> framing{static_cast<int>(LineFraming::Nmea)};

LineFraming CurrentFraming()
{
    return GarminFramesConfigured() ? LineFraming::Garmin : LineFraming::Nmea;
}

void PostLine(std::string line) { PostReceivedLine(std::move(line)); }

bool SameDevice(const std::string& a, const std::string& b) { return !a.empty() && a == b; }

// portIndex counts from 0 while ComPortDevicePath counts from 1, so index 2 stands for COM3. A
// device named by the role's own setting wins over the number.
std::string OwnDevice(int portIndex, bool forAutopilot)
{
    const std::string& named = forAutopilot ? Own().autopilotDevice : Own().gpsDevice;
    return named.empty() ? platform::ComPortDevicePath(portIndex + 1) : named;
}

// The device a "Com Port" setting names, or empty for a port number ("3", "COM3").
std::string NamedDevice(const platform::ProfileDocument& settings, const char* section)
{
    const std::string text = core::TrimBlanks(settings.ReadString(section, "Com Port", ""));
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (text.empty() || number || core::UpperCaseText(text).starts_with("COM")) return {};
    return platform::ResolveComPortText(text);
}

platform::SerialSettings OwnSettings()
{
    platform::SerialSettings s;
    s.baud = OwnBaudRate(OwnPortSettings.BaudIndex);
    s.dataBits = 4 + OwnPortSettings.DataBitsIndex;
    s.parity = OwnPortSettings.Parity == 1 ? platform::SerialParity::Odd
             : OwnPortSettings.Parity == 2 ? platform::SerialParity::Even
                                           : platform::SerialParity::None;
    s.stopBits = OwnPortSettings.StopBits == 1 ? platform::SerialStopBits::OneAndHalf
               : OwnPortSettings.StopBits == 2 ? platform::SerialStopBits::Two
                                               : platform::SerialStopBits::One;
    return s;
}

// Driver 1's open of the GPS or the autopilot port.
bool OpenOwnPort(bool forAutopilot)
{
    OwnDriver& own = Own();
    std::unique_ptr<platform::SerialPort>& slot = forAutopilot ? own.autopilot : own.gps;
    if (!slot->IsOpen()) slot = platform::CreateSerialPort();  // closed: no reader holds it
    platform::SerialPort& port = *slot;
    // For the autopilot, sharing counts as open although its own port object is closed.
    // CloseAutopilotPort, or closing the GPS port, ends the sharing.
    if (port.IsOpen() || (forAutopilot && own.autopilotSharesGps)) {
        platform::ShowMessage(core::ResourceString("This comm port is already open"));
        return false;
    }
    const std::string device = OwnDevice(OwnPortSettings.PortIndex, forAutopilot);
    // This comes before the settings are used: a shared port keeps the rate and parity the GPS was
    // opened with, and the autopilot's stored values play no part.
    if (forAutopilot && own.gps->IsOpen() && SameDevice(own.gps->Device(), device)) {
        // One device cannot be opened twice: the autopilot output shares the GPS port.
        own.autopilotSharesGps = true;
        return true;
    }
    if (!platform::IsSupportedBaudRate(OwnSettings().baud)) {
        platform::ShowMessage(core::ResourceString("CommState DCB could not be set : Error 87  Flags 4113"));
        return false;
    }
    if (!port.Open(device, OwnSettings())) {
        platform::ShowMessage(core::ResourceString("Error opening com port"));
        return false;
    }
    core::WaitMilliseconds(150);
    return true;
}

// The body of driver 1's thread. It holds a reference to the port object for its whole run, which
// is why CloseGpsSerial joins it before closing. A read without bytes just starts the next round.
void ReadLoop()
{
    unsigned char chunk[256];
    platform::SerialPort& port = *Own().gps;
    while (!readThreadStop) {
        const int n = port.Read(chunk, static_cast<int>(sizeof chunk), 100);
        // A stop requested during the read drops the chunk, so no line is posted from it
        // afterwards.
        if (readThreadStop) break;
        if (n <= 0) continue;
        receiveAssembler.AddBytes(chunk, static_cast<std::size_t>(n), static_cast<LineFraming>(framing.load()),
                                  PostLine);
    }
}

void JoinReadThread()
{
    readThreadStop = true;
    // A thread cannot join itself, so a call from the reading thread just sets the flag. A thread
    // not started, or joined before, is not joinable and is passed over, so stops may be repeated.
    if (readThread.joinable() && readThread.get_id() != std::this_thread::get_id()) readThread.join();
}

cpTBaudRate ComponentRate(int baud, cpTBaudRate current)
{
    switch (baud) {
    case 1200: return br1200;
    case 2400: return br2400;
    case 4800: return br4800;
    case 9600: return br9600;
    case 19200: return br19200;
    case 38400: return br38400;
    case 57600: return br57600;
    case 115200: return br115200;
    default: return current;
    }
}

// Driver 1's open settings from the caller's codes (parity 0 none, 1 even, 2 odd; stop
// 0 one, 1 two, 2 one and a half); values outside the tables keep the stored ones.
void StoreOwnSettings(int port, int baud, int parity, int stop)
{
    if (port >= 1 && port <= 9) OwnPortSettings.PortIndex = port - 1;
    switch (baud) {
    case 1200: OwnPortSettings.BaudIndex = 3; break;
    case 2400: OwnPortSettings.BaudIndex = 4; break;
    case 4800: OwnPortSettings.BaudIndex = 5; break;
    case 9600: OwnPortSettings.BaudIndex = 6; break;
    case 19200: OwnPortSettings.BaudIndex = 8; break;
    case 38400: OwnPortSettings.BaudIndex = 9; break;
    case 57600: OwnPortSettings.BaudIndex = 10; break;
    case 115200: OwnPortSettings.BaudIndex = 11; break;
    default: break;
    }
    OwnPortSettings.DataBitsIndex = 4;
    // The caller's codes for even and odd are the reverse of the driver's: 1 (even) is stored as 2
    // and 2 (odd) as 1. The stop codes below swap in the same way, so 1 (two bits) becomes 2.
    if (parity >= 0 && parity <= 2) OwnPortSettings.Parity = parity == 1 ? 2 : parity == 2 ? 1 : 0;
    if (stop >= 0 && stop <= 2) OwnPortSettings.StopBits = stop == 1 ? 2 : stop == 2 ? 1 : 0;
}

void StoreComponentSettings(TCommPort& cp, int port, int baud, int parity, int stop)
{
    if (port >= 1 && port <= 9) cp.ComNumber = static_cast<cpTComNumber>(port - 1);
    cp.SetBaudRate(ComponentRate(baud, cp.BaudRate()));
    cp.SetDataBits(db8);
    if (parity >= 0 && parity <= 2) cp.SetParity(parity == 0 ? paNone : parity == 1 ? paEven : paOdd);
    if (stop >= 0 && stop <= 2) cp.SetStopBits(stop == 0 ? sb1_0 : stop == 1 ? sb2_0 : sb1_5);
}

bool OpenWithStoredSettings()
{
    const bool ok = OpenGpsSerial();
    core::WaitMilliseconds(200);
    return ok;
}

}  // namespace

int OwnBaudRate(int baudIndex)
{
    if (baudIndex < 0 || baudIndex >= static_cast<int>(std::size(kOwnBaudTable))) return 9600;
    return kOwnBaudTable[baudIndex];
}

TCommPort& Cp2()
{
    static TCommPort& cp2 = [] () -> TCommPort& {
        static TCommPort cp;
        cp.SetBaudRate(br9600);
        cp.ComNumber = cnCOM1;
        cp.OnDataAvail = Cp2DataAvail;
        return cp;
    }();
    return cp2;
}

TCommPort& ApCp2()
{
    static TCommPort& apCp2 = [] () -> TCommPort& {
        static TCommPort cp;
        cp.SetBaudRate(br4800);
        cp.ComNumber = cnCOM1;
        return cp;
    }();
    return apCp2;
}

int CommMode() { return core::TheSettings().SerialDriver == 1 ? 1 : 2; }

// An empty port entry leaves the table's earlier device in place, while the two role devices are
// overwritten even with an empty name. Removing a device name from a role's setting therefore
// brings its port number back into force at the next open.
void LoadComPortTable()
{
    // Every port open reads the table: one parse of the settings file serves its eleven values.
    const platform::ProfileDocument settings = platform::ProfileDocument::Load(core::SettingsFilePath());
    for (int port = 1; port <= 9; ++port) {
        const std::string device = settings.ReadString(platform::kSerialPortsSection, platform::ComPortKey(port), "");
        if (!device.empty()) platform::SetComPortDevice(port, device);
    }
    OwnDriver& own = Own();
    own.gpsDevice = NamedDevice(settings, "GPS Communication");
    own.autopilotDevice = NamedDevice(settings, "AutoPilot Communication");
    Cp2().DevicePath = own.gpsDevice;
    ApCp2().DevicePath = own.autopilotDevice;
}

bool OpenSerialPort(int port, int baud, int parity, int stop)
{
    LoadComPortTable();
    if (CommMode() == 1)
        StoreOwnSettings(port, baud, parity, stop);
    else
        StoreComponentSettings(Cp2(), port, baud, parity, stop);
    return OpenWithStoredSettings();
}

bool OpenGpsPort(bool useNmeaBaud)
{
    // An NMEA rate of 0 or less falls back on the transfer rate: NmeaBaudRate 0 with GpsBaudRate
    // 9600 opens at 9600 either way.
    const int baud = useNmeaBaud && core::TheSettings().NmeaBaudRate > 0 ? core::TheSettings().NmeaBaudRate
                                                                        : core::TheSettings().GpsBaudRate;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, baud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    // Cleared before the thread starts, so a part line from the previous connection does not run
    // into the first new one.
    receiveAssembler.Reset();
    // At the transfer rate no thread is started, because it would take the bytes that callers of
    // ReadGpsByte wait for.
    if (CommMode() == 1 && useNmeaBaud) StartReadThread();
    return true;
}

void CloseGpsPort() { CloseGpsSerial(); }

bool OpenGpsSerial()
{
    if (CommMode() == 1) return OpenOwnPort(false);
    return Cp2().Open();
}

void CloseGpsSerial()
{
    if (CommMode() == 1) {
        OwnDriver& own = Own();
        if (!own.gps->IsOpen()) return;
        // The thread is waited for (at most one 100 ms read) before the port goes away.
        JoinReadThread();
        own.readTimeoutMs = 0;
        own.autopilotSharesGps = false;
        own.gps->Close();
    } else {
        readThreadStop = true;
        Own().autopilotSharesGps = false;
        Cp2().Close();
    }
}

bool GpsPortIsOpen() { return CommMode() == 1 ? Own().gps->IsOpen() : Cp2().Connected(); }

// Driver 1 has one set of pending settings for both roles, so these values replace the GPS ones. A
// GPS port already open is not affected, since settings are read at the open. Call this right
// before OpenAutopilotPort.
void StoreAutopilotPortSettings(int port, int baud, int parity, int stop)
{
    LoadComPortTable();
    if (CommMode() == 1)
        StoreOwnSettings(port, baud, parity, stop);
    else
        StoreComponentSettings(ApCp2(), port, baud, parity, stop);
}

bool OpenAutopilotPort()
{
    if (CommMode() == 1) return OpenOwnPort(true);
    TCommPort& ap = ApCp2();
    if (Cp2().Connected() && ap.Device() == Cp2().Device()) {
        // One device cannot be opened twice: the autopilot output shares the GPS port.
        Own().autopilotSharesGps = true;
        return true;
    }
    return ap.Open();
}

// With a shared port this ends the sharing and leaves the GPS port open, since the close goes to
// the autopilot's own port object.
void CloseAutopilotPort()
{
    if (CommMode() == 1) {
        Own().autopilotSharesGps = false;
        Own().autopilot->Close();
    } else {
        Own().autopilotSharesGps = false;
        ApCp2().Close();
    }
}

bool AutopilotPortIsGpsPort()
{
    LoadComPortTable();
    const OwnDriver& own = Own();
    const std::string gps =
        own.gpsDevice.empty() ? platform::ComPortDevicePath(core::TheSettings().GpsComPort) : own.gpsDevice;
    const std::string autopilot =
        own.autopilotDevice.empty() ? platform::ComPortDevicePath(core::TheSettings().ApComPort) : own.autopilotDevice;
    return gps == autopilot;
}

// An empty text counts as sent. Driver 1 is given at most 65535 bytes in a call and the count is
// compared with the full length, so 70000 bytes give false even when the first 65535 went out.
bool WriteGpsPort(const std::string& bytes)
{
    if (bytes.empty()) return true;
    if (CommMode() == 1) {
        const int written = Own().gps->Write(bytes.substr(0, 65535));
        if (written <= 0) platform::ShowMessage(core::ResourceString("vssCom - no bytes written"));
        return written == static_cast<int>(bytes.size());
    }
    return Cp2().SendString(bytes) == static_cast<int>(bytes.size());
}

void WriteAutopilotPort(const std::string& bytes)
{
    if (CommMode() == 1) {
        OwnDriver& own = Own();
        (own.autopilotSharesGps ? *own.gps : *own.autopilot).Write(bytes);
    } else {
        (Own().autopilotSharesGps ? Cp2() : ApCp2()).SendString(bytes);
    }
}

// Driver 1 waits up to readTimeoutMs for the byte. The signed 16-bit result keeps -1 apart from
// the byte 255.
std::int16_t ReadGpsByte()
{
    if (CommMode() == 1) return static_cast<std::int16_t>(Own().gps->ReadByte(Own().readTimeoutMs));
    return static_cast<std::int16_t>(Cp2().ReadByte());
}

bool GpsBytesWaiting()
{
    if (CommMode() == 1) return Own().gps->BytesWaiting() > 0;
    return Cp2().HasData();
}

void ResetReceivedLine() { receiveAssembler.Reset(); }

namespace {
// The reading stopped, no part line kept and the port settings of a first start. The
// ports are not touched: each is made from the serial port factory in place at its first
// use (a test's double), and whoever opens one closes it.
void ResetSerialLink()
{
    JoinReadThread();
    OwnPortSettings = {};
    receiveAssembler.Reset();
    framing = static_cast<int>(LineFraming::Nmea);
}
const platform::StateReset serialLinkReset{"gps/serial_link", ResetSerialLink};
}  // namespace

// The order matters. The old thread is joined first, because assigning to a std::thread that is
// still joinable ends the program. Framing and timeout are set before the new thread reads, and
// the stop flag is cleared before it starts, or ReadLoop would leave at once.
void StartReadThread()
{
    JoinReadThread();
    framing = static_cast<int>(CurrentFraming());
    Own().readTimeoutMs = 100;
    readThreadStop = false;
    readThread = std::thread(ReadLoop);
}

void StopReadThread()
{
    JoinReadThread();
    Own().readTimeoutMs = 0;
}

void AddReceivedByte(unsigned char b) { receiveAssembler.AddByte(b, CurrentFraming(), PostLine); }

void Cp2DataAvail(int count)
{
    if (count <= 0) return;
    const ReceiverDriver* driver = ConfiguredReceiver();
    // When neither case holds, the bytes are left in the component, where ReadGpsByte can fetch
    // them for a transfer.
    if (!(driver && driver->linesOutsideMovingMap) && !NmeaHost().MovingMapOn()) return;
    unsigned char buffer[4096];
    // At most 4096 bytes are taken in a call, so a count of 5000 leaves at least 904 behind. A
    // result of 0 or less adds nothing.
    const int n = Cp2().ReadData(buffer, std::min(count, static_cast<int>(sizeof buffer)));
    for (int i = 0; i < n; ++i) AddReceivedByte(buffer[i]);
}

}  // namespace gps
