// Hooks of start-up and shut-down, and the call log tests read.
#include "core/startup_services.h"

namespace app {

bool StartingUp = false;
int EffectiveScreenWidth = 0;
bool MmStartSwitch = false, MmControlSwitch = false, NavControlSwitch = false, GpsFixSwitch = false;
int NtfFranceDatumIndex = 0;
bool DuzMode = false;
bool ShowCornerMarkers = false;
int RegisteredMessageId = 0;
int ScreenPixelsPerInch = 96, ScreenBitsPerPixel = 24, ScreenPlanes = 1, ScreenColourBits = 24;
int CursorImageX = 0, CursorImageY = 0;
TCursorLine CursorLine;
bool CursorLineUpward = false;

namespace {
StartupServices services;
bool recording = false;
std::vector<std::string> calls;
}  // namespace

StartupServices& Services() { return services; }

void ResetServices() { services = StartupServices{}; }

void StartRecordingCalls()
{
    calls.clear();
    recording = true;
}

void StopRecordingCalls() { recording = false; }

bool RecordingCalls() { return recording; }

const std::vector<std::string>& RecordedCalls() { return calls; }

void RecordCall(const std::string& line)
{
    if (recording) calls.push_back(line);
}

std::string FormatCall(const char* name, const std::vector<std::string>& args)
{
    std::string line = name;
    line += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ',';
        line += args[i];
    }
    line += ')';
    return line;
}

std::string detail::Arg(const std::vector<int>& v)
{
    std::string text;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) text += ' ';
        text += std::to_string(v[i]);
    }
    return text;
}

}  // namespace app
