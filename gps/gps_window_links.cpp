// State shared between the receiver code and the GPS windows.
#include "gps/gps_window_links.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "gps/receiver_drivers.h"
#include "platform/state_reset.h"

namespace gps {

// Connects the receiver code with the GPS windows through two view pointers, null while no window
// is installed, and three flags. Traffic lines go out to the installed view, and the abort request
// goes the other way, to the make's driver.
bool NmeaWindowShowsInput = false;
bool NmeaWindowShowsOutput = false;
bool RmcInputOnly = false;
const platform::StateReset gpsWindowLinksReset{"gps/gps_window_links", [] {
    NmeaWindowShowsInput = NmeaWindowShowsOutput = RmcInputOnly = false;
}};

namespace {
NmeaTrafficView* trafficView = nullptr;
FixStatusView* fixView = nullptr;
}  // namespace

namespace {
const platform::HostWatch watchedNmeaTrafficView{"InstallNmeaTrafficView", trafficView};
}  // namespace
// The view is not owned: pass nullptr before destroying it, since the listing functions call
// through this pointer.
void InstallNmeaTrafficView(NmeaTrafficView* view) { trafficView = view; }

namespace {
// Callers must have checked trafficView. The whole list is emptied, not just its oldest lines.
void ClearTrafficAbove(int lines)
{
    if (trafficView->LineCount() > lines) trafficView->ClearLines();
}
}  // namespace

void ListReceivedNmeaLine(const std::string& line)
{
    if (!trafficView || !NmeaWindowShowsInput) return;
    const bool rmc = line.find("$GPRMC") != std::string::npos;
    if (RmcInputOnly && !rmc) return;
    std::string shown = line;
    // Overwrites the first character, so a line starting "$GPRMC" is listed as "*GPRMC".
    if (rmc && !shown.empty()) shown[0] = '*';
    ClearTrafficAbove(100);
    trafficView->AddLine(" " + core::ResourceString("In") + " - " + shown);
}

void ListSentNmeaSentences(const std::vector<std::string>& sentences)
{
    if (!trafficView || !NmeaWindowShowsOutput) return;
    // Checked once per batch, so the list can grow past 200 before the next call clears it.
    ClearTrafficAbove(200);
    for (const std::string& sentence : sentences) trafficView->AddLine("Out - " + sentence);
    trafficView->AddLine("----------");
}

namespace {
const platform::HostWatch watchedFixStatusView{"InstallFixStatusView", fixView};
}  // namespace
void InstallFixStatusView(FixStatusView* view) { fixView = view; }
FixStatusView* CurrentFixStatusView() { return fixView; }

void RequestTransferAbortOfMake(const std::string& make)
{
    const ReceiverDriver* driver = FindReceiverDriver(make);
    if (driver && driver->requestAbort) driver->requestAbort();
}

}  // namespace gps
