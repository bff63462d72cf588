// The NMEA-only waypoint transfer.
#include "gps/wpl_transfer.h"
#include "platform/hook.h"

#include "core/failing_logs.h"
#include "core/log_append.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/symbols.h"
#include "geodesy/datum_conversion.h"
#include "gps/garmin_link.h"
#include "gps/lowrance_link.h"
#include "gps/magellan_link.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/received_refresh.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <fstream>

namespace gps {

namespace {

// Exchanges waypoints with a receiver as plain NMEA sentences, one waypoint to a sentence.
// SendWplWaypoints and GetWplWaypoints each fill a TransferFrame with the port's open and close
// steps and hand their work to RunTransfer. Sending walks the waypoint table, converts a copy of
// each used position to the output datum and writes the sentence. A download empties the record,
// then shows the installed view; StoreWplLine logs incoming lines and passes waypoint sentences to
// DecodeWplSentence, which fills free table slots and reports to the same view.
constexpr int kSentencePauseMs = 250;
// Longest line recorded and decoded; a longer one is noise and dropped.
constexpr std::size_t kMaxWplLine = 250;

WplDownloadView* wplTransferInstalledView = nullptr;
bool limitWarned = false;
const platform::StateReset wplTransferReset{"gps/wpl_transfer", [] { limitWarned = false; }};

// The record of the received lines is a log: the waypoints are stored whether or not it
// could be written, and a record that keeps failing is said once.
void RecordWritten(bool written)
{
    const std::string path = WplRecordPath();
    if (written) core::LogWritten(path);
    else if (core::FirstFailureOfLog(path))
        platform::MessageDlg(core::UnableToWriteText(path), platform::MsgDlgType::Error, platform::mbOK);
}

// Splits a field of degrees and minutes after degreeDigits characters and reads at most six
// characters of minutes: "4807.038" with 2 digits is 48 + 7.038 / 60 = 48.1173. The size test
// keeps substr from throwing on a field shorter than its degree digits.
double WplDegrees(const std::string& field, std::size_t degreeDigits)
{
    return core::TextToFloat(field.substr(0, degreeDigits)) +
           core::TextToFloat(field.size() > degreeDigits ? field.substr(degreeDigits, 6) : "") / 60.0;
}

}  // namespace

std::string FormatWplPosition(double lat, double lon)
{
    // The three commas stand for four empty fields, so the name remains the sixth field of the
    // sentence.
    if (lat == 0 && lon == 0) return ",,,";
    // The Magellan formatter takes the longitude first, the reverse of this function's own order.
    return FormatMagellanLatLon(lon, lat);
}

std::string NmeaXorChecksum(const std::string& text) { return MagellanChecksumHex(text); }

std::string WplSentence(double lat, double lon, const std::string& name)
{
    // The name goes as it stands (neither cut nor filtered); only a character that would
    // end its field or the sentence is blanked.
    const std::string body = "GPWPL," + FormatWplPosition(lat, lon) + "," + SentenceFieldText(name);
    // The checksum covers the text between "$" and "*", neither of them included.
    return "$" + body + "*" + NmeaXorChecksum(body) + "\r\n";
}

namespace {
const platform::HostWatch watchedWplDownloadView{"InstallWplDownloadView", wplTransferInstalledView};
}  // namespace
void InstallWplDownloadView(WplDownloadView* view) { wplTransferInstalledView = view; }

std::string WplRecordPath() { return core::TheProgramFiles().ProgramFolder + "/nmea_only.$$$"; }

void SendWplWaypoints(const std::string& source)
{
    TransferFrame f;
    f.confirmation = source == "wplist" ? "" : "This will Send the Waypoints to the GPS";
    // The receiver open routine stops the moving map, which holds the port, before it
    // opens the port at the NMEA rate; a port it cannot open is said there.
    f.open = [] { return GarminOpenPort(true); };
    f.close = LowranceClosePort;
    f.stopWindow = false;
    RunTransfer(f, [] {
        // Slots are numbered from 1; the clamp keeps a configured capacity from taking the index
        // past the last slot.
        const int capacity = std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots);
        for (int n = 1; n <= capacity; ++n) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(n)];
            if (!data::IsUsedSlot(w)) continue;
            // ConvertDatum changes its arguments in place, so it gets copies and the stored
            // waypoint keeps its own datum.
            double lat = w.Lat, lon = w.Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().NmeaOutputDatumIndex,
                                  lat, lon);
            // No acknowledgement follows: a short write is the only failure to catch.
            if (!CheckedGpsWrite(WplSentence(lat, lon, w.Name), core::ResourceString("Send Waypoint to the GPS"))) {
                data::StoreStatus().SetStatusText(0, core::ResourceString("Send Waypoint Error"));
                // Leaves the whole transfer step: later waypoints are not sent and the error text
                // is not replaced by "Waypoints Sent".
                return;
            }
            data::StoreStatus().SetStatusText(
                0, core::ResourceString("Waypoint") + " " + std::to_string(n) + " " + core::ResourceString("Sent"));
            // The pause follows every sentence, so 100 waypoints spend 25 seconds in pauses alone.
            core::WaitMilliseconds(kSentencePauseMs);
        }
        data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Sent"));
    });
}

void GetWplWaypoints()
{
    // Each download may give the warning about a full table once.
    limitWarned = false;
    TransferFrame f;
    f.redraw = true;
    f.stopWindow = false;
    // With no waypoints on the map there is nothing to lose, so neither the question nor the
    // clearing is set up.
    if (data::AnyWaypoints()) {
        f.confirmation = "This will clear ALL the Waypoints from the Map";
        f.confirmed = [] { data::ClearWaypoints(true); };
    }
    f.open = [] {
        // Emptied before the port opens, so the record holds no lines of an earlier download. A
        // failure here is reported but does not stop the port from being opened.
        std::ofstream record(WplRecordPath(), std::ios::binary | std::ios::trunc);
        RecordWritten(static_cast<bool>(record));
        return OpenGpsPort(true);
    };
    f.close = LowranceClosePort;
    RunTransfer(f, [] {
        // Lines arrive while the modal window is up; the refresh and the final status have to wait
        // until it closes.
        if (wplTransferInstalledView) wplTransferInstalledView->RunModal();
        RefreshReceivedWaypoints();
        data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Received"));
    });
}

void StoreWplLine(const std::string& received)
{
    std::string line;
    // Line ends are removed first, so that they don't count towards the length limit and the
    // record gets exactly one CR LF per line.
    for (char c : received)
        if (c != '\r' && c != '\n') line += c;
    if (line.size() > kMaxWplLine) return;
    if (line.size() > 3) {
        RecordWritten(core::AppendToLog(WplRecordPath(), line + "\r\n", IsChecksummedSentence));
    }
    // Characters 1 and 2, the talker, are not compared, so "$GPWPL" and "$GNWPL" both pass. The
    // length test must come first, since compare throws when its start lies beyond the text.
    if (line.size() >= 6 && line[0] == '$' && line.compare(3, 3, "WPL") == 0) DecodeWplSentence("wpl", line);
}

void DecodeWplSentence(const std::string& kind, const std::string& line)
{
    // A closing main window stores no more waypoints.
    if (NmeaHost().AppClosing() || kind != "wpl" || std::count(line.begin(), line.end(), ',') <= 4) return;
    // Fields count from 1 with the sentence name as the first:
    // "$GPWPL,4807.038,N,01131.000,E,HOME*" and its checksum gives 48.1173, 11.5167 and HOME.
    double lat = WplDegrees(core::GetCommaField(line, 2, "0000.000"), 2);
    double lon = WplDegrees(core::GetCommaField(line, 4, "0000.000"), 3);
    if (core::GetCommaField(line, 3, "N") == "S") lat = -lat;
    if (core::GetCommaField(line, 5, "W") == "W") lon = -lon;
    // Tested before a slot is sought, so an unusable position neither takes a slot nor sets off
    // the warning about the limit.
    if (!data::IsUsedPosition(lat, lon)) return;
    const int slot = data::FindFreeWaypointSlot();
    if (slot < 0) {
        if (!limitWarned)
            platform::MessageDlg(
                core::ResourceString("Cannot download any more waypoints, waypoint limit has been reached."),
                platform::MsgDlgType::Information, platform::mbOK);
        limitWarned = true;
        return;
    }
    // The reverse of the conversion made when sending: from the NMEA datum to the one the table is
    // kept in.
    geodesy::ConvertDatum(core::TheMapSession().NmeaOutputDatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
    data::InitWaypointDisplay(slot);
    data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    w.Lat = lat;
    w.Lon = lon;
    const std::string field = core::GetCommaFieldRaw(line, 6, "");
    const std::size_t star = field.find('*');
    // The name ends at the "*" of the checksum. With no "*", or nothing before it, the slot number
    // becomes the name: "*5A" stored in slot 7 is called "7".
    w.Name = star == std::string::npos || star == 0 ? std::to_string(slot) : field.substr(0, star);
    w.Date = core::LocalTimeNow();
    data::StoreMapView().CreateWaypointControl(slot);
    data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoint %1 Processed", {std::to_string(slot)}));
    if (wplTransferInstalledView) wplTransferInstalledView->ShowSentence(std::to_string(slot) + "  -  " + line);
    data::ShowWaypointCount();
    data::UpdateWaypointFileButton(false);
}

}  // namespace gps
