// State shared between the receiver code and the GPS windows.
#include "gps/gps_window_links.h"
#include "platform/hook.h"

#include "core/globals.h"

#include <map>

namespace gps {

bool NmeaWindowShowsInput = false;
bool NmeaWindowShowsOutput = false;
bool RmcInputOnly = false;

namespace {
NmeaTrafficView* trafficView = nullptr;
FixStatusView* fixView = nullptr;
std::map<std::string, std::function<void()>>& AbortRequests()
{
    static std::map<std::string, std::function<void()>> requests;
    return requests;
}
}  // namespace

namespace {
const platform::HostWatch watchedNmeaTrafficView{"InstallNmeaTrafficView", trafficView};
}  // namespace
void InstallNmeaTrafficView(NmeaTrafficView* view) { trafficView = view; }

void AddNmeaTrafficLine(const std::string& text)
{
    if (!trafficView) return;
    if (trafficView->LineCount() > 100) trafficView->ClearLines();
    trafficView->AddLine(text);
}

void ListReceivedNmeaLine(const std::string& line)
{
    if (!trafficView || !NmeaWindowShowsInput) return;
    const bool rmc = line.find("$GPRMC") != std::string::npos;
    if (RmcInputOnly && !rmc) return;
    std::string shown = line;
    if (rmc && !shown.empty()) shown[0] = '*';
    AddNmeaTrafficLine(" " + core::ResourceString("In") + " - " + shown);
}

namespace {
const platform::HostWatch watchedFixStatusView{"InstallFixStatusView", fixView};
}  // namespace
void InstallFixStatusView(FixStatusView* view) { fixView = view; }
FixStatusView* CurrentFixStatusView() { return fixView; }

void SetTransferAbortRequest(const std::string& make, std::function<void()> request)
{
    AbortRequests()[make] = std::move(request);
}

void RequestTransferAbortOfMake(const std::string& make)
{
    const auto it = AbortRequests().find(make);
    if (it != AbortRequests().end() && it->second) it->second();
}

}  // namespace gps
