// Hooks of start-up and shut-down, and the call log tests read.
#include "core/startup_services.h"

namespace app {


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

namespace detail {
StartupState startupState;
}

void ResetStartupState() { detail::startupState = StartupState{}; }

}  // namespace app
