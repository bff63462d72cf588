// The serial layer of the receivers: opens, reads, writes and closes the GPS port and the
// autopilot output port through either serial driver (1: own port with a receive thread,
// 2: the serial port component), and feeds received bytes to the line assembly.
#pragma once

#include <cstdint>
#include <string>

namespace gps {

class TCommPort;

// Driver 1's pending settings, shared by the GPS open and the autopilot open. Parity and
// stop bits hold the driver codes (parity 0 none, 1 odd, 2 even; stop 0 one, 1 one and a
// half, 2 two).
struct TOwnPortSettings {
    int PortIndex = 0;      // port number - 1
    int BaudIndex = 6;      // into OwnBaudRate
    int Parity = 0;
    int StopBits = 0;
    int DataBitsIndex = 4;  // 4..8 data bits as 0..4
};
extern TOwnPortSettings OwnPortSettings;
// Driver 1's rate table (index = BaudIndex).
int OwnBaudRate(int baudIndex);

// Driver 2's two components: the GPS port and the autopilot output port.
TCommPort& Cp2();
TCommPort& ApCp2();

// The serial driver in use (the "Serial Driver" setting): 1 or 2.
int CommMode();

// Takes the device entries of the settings file's "Serial Ports" section ("COM1" ..
// "COM9" = a device path or name) into the port table, and a "Com Port" setting of the
// GPS or autopilot that names a device ("/dev/ttyUSB0") rather than a port number as the
// device of that role, whatever number the callers pass; the opens below do this first.
void LoadComPortTable();

// Stores the settings for the driver in use and opens the GPS port, then waits 200 ms.
bool OpenSerialPort(int port, int baud, int parity, int stop);
// Opens the GPS port with the NMEA or the transfer baud rate; with driver 1 and the NMEA
// rate it also starts the receive thread.
bool OpenGpsPort(bool useNmeaBaud);
void CloseGpsPort();
bool OpenGpsSerial();
void CloseGpsSerial();
bool GpsPortIsOpen();

// The autopilot output stores its settings like OpenSerialPort before it opens.
void StoreAutopilotPortSettings(int port, int baud, int parity, int stop);
bool OpenAutopilotPort();
void CloseAutopilotPort();
// True when the autopilot's port setting opens the GPS receiver's device: the same
// device path, or the same port number (or two numbers of one device).
bool AutopilotPortIsGpsPort();

// True when every byte went out (driver 2: was queued for sending).
bool WriteGpsPort(const std::string& bytes);
void WriteAutopilotPort(const std::string& bytes);
// The next received byte (0..255), or -1 when none came.
std::int16_t ReadGpsByte();
bool GpsBytesWaiting();

// Forgets the partial received line (the position stream starts clean).
void ResetReceivedLine();
void StartReadThread();
void StopReadThread();

// Driver 2's assembly of one received byte (user-interface thread).
void AddReceivedByte(unsigned char b);
// The main window's data-available handler of the GPS component: takes the waiting
// bytes into the line assembly while the make is "nmea" or the moving map runs.
void Cp2DataAvail(int count);

}  // namespace gps
