// Start, stop and the per-fix routine of the moving map.
#include "navigation/moving_map.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/position_text.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/track_dates.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_input.h"
#include "gps/position_source.h"
#include "gps/receiver_drivers.h"
#include "gps/serial_link.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "navigation/map_change.h"
#include "navigation/map_pane_host.h"
#include "navigation/moving_map_seams.h"
#include "navigation/nmea_simulator.h"
#include "navigation/track_log.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>

namespace navigation {

namespace {

// No reset: an idle stand-in, which keeps no values
IdleMovingMapHost idleHost;
// Not owned, and null until a main window installs itself. MovingMapHostOf then hands out
// idleHost, so callers in this engine need no null test.
MovingMapHost* installedHost = nullptr;

std::int64_t Ticks() { return platform::GetClock().TickCount(); }
// The difference is taken as an absolute value, so a tick count that jumps back far enough also
// counts as elapsed instead of blocking the step until the clock catches up. With ms = 0 the
// answer is true at once, which ChangeMapIfBetter uses for its first search.
bool Elapsed(std::int64_t since, std::int64_t ms) { return std::llabs(Ticks() - since) >= ms; }
int Round(double v) { return static_cast<int>(std::lround(v)); }

bool ProgramFileExists(const char* name)
{
    return platform::FileExistsNoCase(core::TheProgramFiles().ProgramFolder, name);
}

// The datum in which fixes arrive. It depends on the configured protocol, and FixSteps uses it as
// the source of both of its conversions, to WGS 84 and to the datum of the map.
int ReceiverDatum()
{
    return gps::GarminFramesConfigured() ? core::TheMapSession().GpsDatumIndex
                                         : core::TheMapSession().NmeaOutputDatumIndex;
}

// Numbers of a report to another program: fixed form, always with a decimal point.
std::string ReportNumber(double value, int precision, int digits)
{
    std::string text = core::FormatFixed(value, precision, digits);
    // A locale with a decimal comma would otherwise put "47,5" into the report, so commas become
    // points after formatting.
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// Builds the tab-separated record sent both to the other program and to the 3D viewer: latitude,
// longitude, speed, course, magnetic variation, altitude, with a tab after the last field too.
// Speed goes out in km/h (10 knots give 18.52) and altitude in metres (1000 ft give 304.8). Speed
// and course are read from shared state, so TakeFix and ProcessMovingMapFix must have stored them
// before FixSteps calls this.
std::string PositionReport(double wgsLat, double wgsLon, const TMovingMapState& s)
{
    const gps::FixState& fixState = gps::FixStateOf();
    const char tab = '\t';
    return ReportNumber(wgsLat, 20, 11) + tab + ReportNumber(wgsLon, 20, 11) + tab +
           ReportNumber(s.SpeedKnots * 1.852, 12, 3) + tab + ReportNumber(fixState.LastCourse, 10, 3) + tab +
           ReportNumber(fixState.MagVar, 10, 3) + tab + ReportNumber(fixState.AltitudeFt * 0.3048, 12, 3) + tab;
}

// Seconds to wait after a failed search: 0 leads to 15, then 30, then 60, where it stays.
int NextBackoff(int backoff) { return backoff == 0 ? 15 : backoff == 15 ? 30 : 60; }

// Step 9: a better map when the position leaves the map, or periodically. True when a
// map was switched, or when the switch stopped the moving map (the fix ends there).
bool ChangeMapIfBetter(TMovingMapState& s, MapPaneHost& pane, double lat, double lon, bool& closing)
{
    // Tested before the closing check, but a closing window returns false with closing set. The
    // caller must look at both results, because false alone means "go on with this map".
    const bool outside = !InsideLoadedMap(lat, lon);
    closing = pane.Closing();
    if (closing) return false;
    // Remembered before the search because opening a map can stop the run. Comparing it with the
    // flag afterwards tells "stopped by the switch" from "was not running to begin with".
    const bool running = s.MovingMapOn;
    const auto switched = [&](double scale) {
        return MapChange().FindBetterMap(core::TheMapSession().CurrentMapFile, core::TheMapSession().SourceDatumIndex,
                                         lat, lon, scale) ||
               (running && !s.MovingMapOn);
    };
    // Off the map the wait grows with failures. The first fix outside has a backoff of 0 and
    // searches at once; if nothing is found the next search comes after 15 s, then 30 s, then 60
    // s. Without this a position in an uncovered area would start a search on each fix.
    if (outside) {
        if (!Elapsed(s.LastMapCheckTick, s.MapSearchBackoff * 1000LL)) return false;
        s.LastMapCheckTick = Ticks();
        // No scale is asked for here: off the loaded map its scale is no measure for the next one.
        // The periodic check below passes the loaded scale instead.
        if (switched(core::Unknown)) {
            s.MapSearchBackoff = 0;
            return true;
        }
        s.MapSearchBackoff = NextBackoff(s.MapSearchBackoff);
        return false;
    }
    // Back on the map, so the next time the position leaves it the search starts without a wait.
    s.MapSearchBackoff = 0;
    if (!core::TheSettings().AlwaysCheckForNewMap ||
        !Elapsed(s.LastAlwaysCheckTick, core::TheSettings().AlwaysCheckMapInterval * 1000LL))
        return false;
    // Stamped before the search, so the interval runs from the start of a check and a failed check
    // waits the full interval too.
    s.LastAlwaysCheckTick = Ticks();
    return switched(LoadedMapScale());
}

void RunOdometers(TMovingMapState& s, double lat, double lon)
{
    ProgramInterfaceHooks& api = ProgramInterface();
    if (!api.Odometers[0].On && !api.Odometers[1].On) return;
    // After a start there is no earlier position: the first fix only sets the base point and adds
    // no distance. With positions A, B, C the odometers receive A-B and then B-C.
    if (s.OdometerLastLat != core::NoPosition) {
        const double d = geodesy::DistanceInUnit("meters", s.OdometerLastLat, s.OdometerLastLon, lat, lon);
        // Notification codes by odometer index: the first odometer reports under 356, the second
        // under 366. The order must match api.Odometers.
        static constexpr int codes[2] = {356, 366};
        for (int i = 0; i < 2; ++i) {
            TOdometer& odometer = api.Odometers[static_cast<std::size_t>(i)];
            if (!odometer.On) continue;
            // Direction 1 counts up and other values count down, so a countdown started at 500 m
            // shows 480 after a 20 m leg and goes below zero if it is left running.
            odometer.Metres += odometer.Direction == 1 ? d : -d;
            api.SendApiNotification(codes[i], core::FormatFixed(odometer.Metres, 20, 11) + "\t");
        }
    }
    s.OdometerLastLat = lat;
    s.OdometerLastLon = lon;
}

void ReportLogFileFailure(TMovingMapState& s, MapPaneHost& pane)
{
    // Shown once per run of failures: without this flag a full or write-protected disk would open
    // a message box for each logged point. LogTrack clears the flag after a successful write,
    // OpenRun at a start.
    if (s.TrackLogFileFailed) return;
    s.TrackLogFileFailed = true;
    const std::string text = core::ResourceString("Could not write to the Track Log File") + " " +
                             core::TheProgramFiles().AutoTrackLogFileName;
    pane.SetStatusText(0, text);
    platform::MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK);
}

// Step 15: the track log in memory (track 1) and in the file. The altitude is the one that
// came with the fix: by now the decoders may have taken a later GGA into gps::FixState.
void LogTrack(TMovingMapState& s, MapPaneHost& pane, double lat, double lon, double wgsLat, double wgsLon,
              double fixTime, double altitudeFt)
{
    if (!core::TheSettings().AutoLogTrackToFile && !core::TheSettings().AutoLogTrackToMap) return;
    double d = 0.0;
    // LogNextFix marks that no distance has been gathered yet, as OpenRun sets it. The last log
    // position is then not a real one and must not enter a distance calculation.
    if (s.TrackLogAccumulator != LogNextFix) {
        // Adds up the path from fix to fix, not the straight line from the last logged point,
        // which is why LastLogLat and LastLogLon move on even when nothing is logged. With a limit
        // of 50 m and legs of 20 m the sum goes 20, 40, 60: the third fix is logged and the sum
        // starts again at 0.
        s.TrackLogAccumulator += geodesy::DistanceInUnit("meters", s.LastLogLat, s.LastLogLon, lat, lon);
        d = core::MetersToUnit(core::TheSettings().TrackLogUnit, s.TrackLogAccumulator);
    }
    s.LastLogLat = lat;
    s.LastLogLon = lon;
    // The accumulator stays in metres while d is in the user's unit, the unit of TrackLogDistance.
    // The second condition lets the first fix of a run through, although its d is 0.
    if (d < core::TheSettings().TrackLogDistance && s.TrackLogAccumulator != LogNextFix) return;
    s.TrackLogAccumulator = 0.0;
    if (core::TheSettings().AutoLogTrackToMap) {
        data::TTrackSlot& track = data::TrackTable[1];
        // The map track stores the position in the datum of the map, whereas the file line further
        // down is written in WGS 84. Keep the two pairs apart when changing either part. The
        // result can be null, and then neither the count nor the length may grow.
        const data::TTrackPointRec* added = data::AddTrackPoint(1, s.NewSegment, fixTime, altitudeFt, lon, lat);
        if (added) ++track.PointCount;
        // A name already present is kept, so later points and later runs continue under it. The
        // generated text is cut to the length a track name may have.
        if (core::IsBlank(track.TrackName)) {
            const double now = core::LocalTimeNow();
            track.TrackName =
                core::ResourceString("Track Log - %1 %2", {data::FormatTrackDate(now), data::FormatTrackTime(now)})
                    .substr(0, data::TrackNameLength);
        }
        track.TrackShown = true;
        // The length grows by the new leg (as data::TrackLength sums them): a whole sum on
        // every fix would cost more with each hour of logging.
        if (added && added->Prev && added->NewSegment != 1)
            track.TrackLengthCache +=
                geodesy::DistanceInUnit("", added->Prev->Lat, added->Prev->Lon, added->Lat, added->Lon);
        data::TrackHooks().UpdateTrackRow(1);
        if (!core::TheSettings().AutoLogTrackToFile) data::UpdateTrackFileButton(false);
    }
    if (core::TheSettings().AutoLogTrackToFile) {
        // Uses the WGS 84 pair, so the file does not depend on which map was loaded when the point
        // was taken.
        const std::string line = data::FormatTrackPointLine(wgsLat, wgsLon, s.NewSegment, altitudeFt, fixTime,
                                                              data::TrackAltitudeForm::Tenths);
        if (!AppendTrackLogLine(core::TheProgramFiles().AutoTrackLogFileName, TrackLogName(core::LocalTimeNow()), line))
            ReportLogFileFailure(s, pane);
        else
            s.TrackLogFileFailed = false;  // its next failure is said again
    }
    // Reached only when the point was due for logging. Fixes skipped by the distance test leave
    // the mark set, so the segment start goes to the first point that is logged.
    s.NewSegment = 0;
}

// Step 18: keeps the position in view.
void Scroll(TMovingMapState& s, MapPaneHost& pane, const MapViewGeometry& g)
{
    const int halfW = g.clientWidth / 2, halfH = g.clientHeight / 2;
    // Method 1 leaves the view alone while the position is in its middle half, both ways. With a
    // client width of 800 and hPos 1000, halfW is 400 and nothing moves while MapX lies between
    // 1200 and 1600. Beyond that, or in y outside the matching band, the position is centred
    // again.
    if (core::TheSettings().ScrollMethod == 1 && !(s.MapX > g.hPos + 1.5 * halfW || s.MapX < g.hPos + 0.5 * halfW ||
                                    s.MapY > g.vPos + 1.5 * halfH || s.MapY < g.vPos + 0.5 * halfH))
        return;
    int v = s.MapY - halfH, h = s.MapX - halfW;
    // Method 2 shifts the position away from the centre so that more map shows ahead. In an 800 by
    // 600 view, heading 0 puts it 450 pixels from the top (300 + 150), and heading 90 puts it 200
    // pixels from the left (400 - 200).
    if (core::TheSettings().ScrollMethod == 2 && s.HeadingOnMap != gps::NoCourse) {
        const double a = s.HeadingOnMap * std::numbers::pi / 180.0;
        v = s.MapY - (Round(std::cos(a) * halfH * 0.5) + halfH);
        h = s.MapX - (halfW - Round(std::sin(a) * halfW * 0.5));
    }
    pane.ScrollTo(h, v);
    if (pane.RefillsScreenBitmap()) {
        // Read again after ScrollTo: the difference from g is the movement that took effect, which
        // can differ from the one asked for.
        const MapViewGeometry after = pane.Geometry();
        const int visibleW = std::min(after.clientWidth, after.hRange);
        const int visibleH = std::min(after.clientHeight, after.vRange);
        const int dx = after.hPos - g.hPos, dy = after.vPos - g.vPos;
        if (core::TheSettings().MmScrollMap && std::abs(dx) < visibleH)
            pane.ScrollMapBy(dx, dy);
        else
            pane.PaintMapImageRect(visibleW, visibleH);
    }
    pane.ProcessMessages();
}

// Step 20: the pointer outline and the projected line end.
void ComputePointer(TMovingMapState& s, const MapViewGeometry& g, double course, int fullX, int fullY)
{
    // Starts as the position itself, a line of no length, and stays so when the course is unknown
    // or the projection is off or not possible.
    s.ProjectedLineEnd = {s.MapX, s.MapY};
    if (course == gps::NoCourse) {
        // Only the first x is set, as the mark the overlay tests. The other points keep older
        // values and are not to be drawn.
        s.PointerPolygon[0].x = CourseUnknownOutline;
        return;
    }
    if (core::TheMapSession().ProjectTrackLine && s.MapX > 0 && s.MapY > 0 && fullX < g.imageWidth &&
        fullY < g.imageHeight) {
        // Brings the heading into one turn and rounds it to a tenth of a degree. fmod keeps the
        // sign, hence the correction: -12.34 becomes 347.66 and then 347.7.
        double b = std::fmod(s.HeadingOnMap, 360.0);
        if (b < 0) b += 360.0;
        b = std::round(b * 10.0) / 10.0;
        ProjectionArea area;
        // The image size is scaled to the zoom because MapX and MapY are zoomed pixels too: an
        // image 3000 wide at 50 % gives 1500. The bounds test above compares unzoomed fullX and
        // fullY with the unscaled size.
        area.imageWidth = std::trunc(g.imageWidth * g.zoomPercent / 100.0);
        area.imageHeight = std::trunc(g.imageHeight * g.zoomPercent / 100.0);
        area.screenWidth = g.screenWidth;
        area.screenHeight = g.screenHeight;
        area.hPos = g.hPos;
        area.vPos = g.vPos;
        s.ProjectedLineEnd = ProjectedLineEnd(s.MapX, s.MapY, b, area);
    }
    // The setting counts from 0, pointer kinds from 1. StartMovingMap does the same conversion to
    // choose the bitmap size and decide whether user pointers must be loaded.
    const int kind = core::TheSettings().PointerStyle + 1;
    s.PointerPolygon = RotatedPointerPolygon(PointerShape(kind, s.UserPointers), kind, core::TheSettings().PointerScale,
                                             s.PointerSize, s.HeadingOnMap);
}

// Steps 4 to 21; a return is the routine's "leave".
void FixSteps(TMovingMapState& s, MapPaneHost& pane, MovingMapHost& host, double lat, double lon, double course,
              double fixTime, double altitudeFt, bool& update)
{
    // Limits redrawing, not processing: a fix that comes sooner than the update rate is still
    // reported, checked and logged. The result goes out through the reference because FinishFix
    // needs it even when a step returns early or throws.
    update = Elapsed(s.LastScreenTick, core::TheSettings().NmeaUpdateRate * 1000LL);
    if (update) s.LastScreenTick = Ticks();
    // While a map is being opened there is no settled image to draw on.
    if (data::MapOpening) update = false;

    // Copied before the conversions, which work in place. Converting lat and lon first would make
    // the WGS 84 pair start from the wrong datum.
    double wgsLat = lat, wgsLon = lon;
    geodesy::ConvertDatum(ReceiverDatum(), geodesy::Wgs84DatumIndex, wgsLat, wgsLon);
    geodesy::ConvertDatum(ReceiverDatum(), core::TheMapSession().SourceDatumIndex, lat, lon);
    pane.ProcessMessages();

    const ProgramInterfaceHooks& api = ProgramInterface();
    if (api.PositionReportsOn) api.SendApiNotification(207, PositionReport(wgsLat, wgsLon, s));
    const Viewer3DHooks& viewer = Viewer3D();
    if (viewer.WantsPositions())
        viewer.SendTo3DViewer(PositionReport(wgsLat, wgsLon, s));

    // A switch ends this fix: lat and lon were converted for the datum of the previous map, so the
    // following steps must wait for the next fix.
    if (host.AutoScrollMap() && !data::MapOpening) {
        bool closing = false;
        if (ChangeMapIfBetter(s, pane, lat, lon, closing) || closing) return;
    }

    pane.ProcessMessages();
    // From here the shared position is in the datum of the map, as the replay path also leaves it
    // in the working datum. Code reading it must not convert from the receiver's datum again.
    gps::FixStateOf().Lat = lat;
    gps::FixStateOf().Lon = lon;
    if (host.AttachCursorLine()) mapview::DistanceTool().DistanceOrigin = {lat, lon};
    if (Navigation().SetStartPoints(lat, lon)) pane.InvalidateMap();

    // Shows what is being logged: "[FM]" for file and map, "[F]" or "[M]" for one of them, "[]"
    // for none.
    const std::string logging = std::string("[") + (core::TheSettings().AutoLogTrackToFile ? "F" : "") +
                                (core::TheSettings().AutoLogTrackToMap ? "M" : "") + "]";
    // The fix as it is held, in the map's datum: not turned into the display datum.
    pane.SetStatusText(3, logging + geodesy::FormatPosition(false, false, lat, lon) + "   [" +
                              data::FormatTrackTime(platform::GetClock().Now()) + "]");

    // ProcessMessages lets the window handle user actions, closing included, so the state is
    // tested again at several points before the pane is used further.
    if (pane.Closing()) return;
    if (!data::MapOpening) {
        const NavigationHooks& nav = Navigation();
        nav.CheckRouteLeg(lat, lon);
        nav.CheckProximityWaypoints(lat, lon);
        nav.CheckAlarmZones(lat, lon);
    }

    pane.ProcessMessages();
    RunOdometers(s, lat, lon);
    LogTrack(s, pane, lat, lon, wgsLat, wgsLon, fixTime, altitudeFt);
    if (pane.Closing()) return;

    const MapViewGeometry g = pane.Geometry();
    s.MapX = data::LatLonToMapX(lat, lon);
    s.MapY = data::LatLonToMapY(lat, lon);
    // Guards the division below against a zoom of 0, which is treated as 100 %.
    const double zoom = g.zoomPercent > 0 ? g.zoomPercent : 100.0;
    // Pixels of the unzoomed image: MapX 750 at 50 % gives 1500. The cursor zoom window and the
    // image bounds test use these.
    const int fullX = Round(s.MapX * 100.0 / zoom), fullY = Round(s.MapY * 100.0 / zoom);
    if (!data::MapOpening) {
        // North need not point straight up on a map image, so the drawn heading is the course less
        // the local north angle: course 90 with north at 5 gives 85. It depends on MapX and MapY,
        // which must be computed first. During a map opening the previous values stay.
        s.NorthAngle = data::MapNorthAngle(s.MapX, s.MapY);
        s.HeadingOnMap = course - s.NorthAngle;
    }
    pane.ProcessMessages();
    // Same pixel and same course mean the same picture, so no redraw is needed.
    if (s.MapX == s.LastPointerX && s.MapY == s.LastPointerY && course == s.LastPointerCourse) update = false;
    // During an opening the remembered x is made impossible, so the first fix after it differs
    // from the last one and is not suppressed by the comparison above.
    s.LastPointerX = data::MapOpening ? NoPointerYet : s.MapX;
    s.LastPointerY = s.MapY;
    s.LastPointerCourse = course;

    if (update && host.AutoScrollMap()) Scroll(s, pane, g);
    // Scrolling handles messages, and one of them may have been Stop. Going on would draw a
    // pointer for a run that has ended.
    if (pane.Closing() || !s.MovingMapOn) return;
    pane.ProcessMessages();
    // The geometry is fetched afresh because Scroll may have changed the scroll position held in
    // g.
    if (update) ComputePointer(s, pane.Geometry(), course, fullX, fullY);
    if (pane.Closing()) return;
    host.FollowPosition(fullX, fullY);
    // The regional map fills its slot only while its window exists.
    if (const RegionalMapHooks& regional = RegionalMap(); regional.ShowGpsPosition)
        regional.ShowGpsPosition(core::TheMapSession().SourceDatumIndex, lat, lon);
}

// The fix has redrawn the map: the distance line and the distance display follow the last
// mouse position again.
void FollowDistanceLine(MovingMapHost& host)
{
    const mapview::LatLon origin = mapview::DistanceTool().DistanceOrigin;
    if (!core::TheMapSession().CursorLineMode || data::MapOpening || !origin.IsSet() || !host.ApplicationActive())
        return;
    const mapview::LatLon cursor{mapview::MapClicks().CursorLatitude, mapview::MapClicks().CursorLongitude};
    host.DrawDistanceLine(origin.Lat, origin.Lon, cursor.Lat, cursor.Lon);
    const mapview::DistanceToolHooks& hooks = mapview::DistanceHooks();
    if (hooks.DistanceDisplayVisible())
        hooks.ShowDistanceAndBearing(origin, cursor);
}

// Step 22.
void FinishFix(TMovingMapState& s, MapPaneHost& pane, MovingMapHost& host, bool update)
{
    // Runs at the end of each accepted fix, including invalid and failed ones, and is what lets
    // the next fix in.
    if (update) {
        pane.UpdateGuideBox();
        data::StoreOverview().RefreshOverview();  // the position mark moves
        pane.InvalidateMap();
        pane.ProcessMessages();
    }
    // Released after the redraw and its message handling, so a fix delivered during them is still
    // turned away by ProcessMovingMapFix.
    s.FixNotBusy = true;
    FollowDistanceLine(host);
    if (!s.MovingMapOn) return;
    const std::string on = std::string(data::MapOpening ? "S*" : "") + core::ResourceString("Moving map is On");
    // Alternates the text with and without "<+>" on successive fixes, so the user can see that
    // positions keep arriving. After a stop this is skipped and the "off" text stays.
    pane.SetStatusText(0, host.StatusText(0) == on ? on + "  <+>" : on);
}

std::unique_ptr<gps::PositionSubscription>& Subscription()
{
    // No reset: the moving map's subscription, which its own disconnect ends
    static std::unique_ptr<gps::PositionSubscription> subscription;
    return subscription;
}

void ResetFixStatus()
{
    gps::FixState& fixState = gps::FixStateOf();
    fixState.FixQualityText = "----";
    fixState.FixSatellites = 0;
    fixState.FixHdop = 0;
    fixState.DgpsStation.clear();
    fixState.DgpsAge = 0;
    fixState.AltitudeFt = core::NoAltitude;
}

}  // namespace

namespace {
const platform::HostWatch watchedMovingMapHost{"InstallMovingMapHost", installedHost};
}  // namespace
void InstallMovingMapHost(MovingMapHost* host) { installedHost = host; }
MovingMapHost& MovingMapHostOf() { return installedHost ? *installedHost : idleHost; }

TMovingMapState& MovingMapStateOf()
{
    static TMovingMapState state;
    return state;
}

// Replaces the values only: an open link, the poll timer and the subscription are not touched, so
// a run must be stopped through StopMovingMap first.
void ResetState() { MovingMapStateOf() = TMovingMapState{}; }
const platform::StateReset movingMapReset{"navigation/moving_map", ResetState};

void LoadUserPointer(int n)
{
    // Slot 0 of the array is unused, so n is the index directly. Other numbers are ignored without
    // a message.
    if (n < 1 || n > 3) return;
    MovingMapStateOf().UserPointers[static_cast<std::size_t>(n)] =
        ReadUserPointerFile(core::TheProgramFiles().ProgramFolder, n);
}

namespace {

// The simulator window and the other program feed the decoders themselves: only a
// receiver has a link to open, and the exchange file is read on the window's timer.
bool OpenInput(MovingMapInput input, MovingMapHost& host)
{
    switch (input) {
    case MovingMapInput::Receiver: return gps::OpenReceiverLink();
    case MovingMapInput::ExchangeFile: host.StartExchangeFilePoll(); return true;
    case MovingMapInput::Simulator:
    case MovingMapInput::ProgramInterface: return true;
    }
    return false;
}

// Every run but the exchange file's ends with the GPS port closed, as a receiver's does.
void CloseInput(MovingMapInput input, MovingMapHost& host)
{
    // The run's recorded input decides here, not the present flags or windows: the simulator
    // window may have been closed since the start.
    if (input != MovingMapInput::ExchangeFile) return gps::CloseReceiverLink();
    gps::StopReadThread();
    host.StopExchangeFilePoll();
}

}  // namespace

void CloseMovingMapInput()
{
    const TMovingMapState& s = MovingMapStateOf();
    // MovingMapOn stays true, and StopMovingMap would therefore close the input again.
    if (s.MovingMapOn) CloseInput(s.Input, MovingMapHostOf());
}

namespace {

// A start that cannot open its input, or that fails on the way, leaves everything as it found
// it: the moving map off, the menu offering Start again and the control window's button free.
void AbandonStart(TMovingMapState& s, MovingMapHost& host)
{
    s.MovingMapOn = false;
    s.MessageInput = s.FileInput = s.ApiInput = s.DepthFileFound = false;
    host.ShowRunning(false);
    host.EnableStartButton(true);
}

// Steps from the link onwards; false when the input could not be opened.
bool OpenRun(TMovingMapState& s, MapPaneHost& pane, MovingMapHost& host, int kind)
{
    // The order sets the priority: an open simulator window wins over everything, then the
    // exchange file, then the other program, then the receiver. A start with inputMode 2 while
    // "mmfile.flg" exists thus reads the exchange file.
    s.Input = SimulatorStateOf().WindowOpen ? MovingMapInput::Simulator
              : s.FileInput                 ? MovingMapInput::ExchangeFile
              : s.ApiInput || s.MessageInput ? MovingMapInput::ProgramInterface
                                              : MovingMapInput::Receiver;
    if (!OpenInput(s.Input, host)) {
        platform::MessageDlg(core::ResourceString("Could not Initialize Communications"), platform::MsgDlgType::Error,
                             platform::mbOK);
        return false;
    }
    // A missing autopilot does not stop the run. An exception counts as a plain failure, and the
    // message waits until the run is fully set up.
    bool autopilotOk = true;
    try {
        autopilotOk = Navigation().OpenAutopilot(s.Input == MovingMapInput::Simulator);
    } catch (...) {
        autopilotOk = false;
    }

    gps::FixStateOf().FixTimeText.clear();
    s.MapX = s.MapY = 0;
    // Clears what the last run left: without these values the first fix would add the distance
    // from the end of the previous run to the log and the odometers.
    s.LastLogLat = s.LastLogLon = core::NoPosition;
    s.OdometerLastLat = s.OdometerLastLon = core::NoPosition;
    s.TrackLogAccumulator = LogNextFix;
    s.TrackLogFileFailed = false;
    // Zero ticks make the timed steps due as soon as the tick count exceeds their intervals, so
    // the first fix normally draws at once.
    s.LastScreenTick = s.LastMapCheckTick = s.LastAlwaysCheckTick = 0;
    s.MapSearchBackoff = 0;
    s.FixNotBusy = true;

    s.PointerSize = PointerBitmapSide(kind, core::TheSettings().PointerScale);
    // A side of 0 means there is no pointer to draw.
    s.PointerBitmap = s.PointerSize > 0;
    host.ShowRunning(true);
    pane.SetStatusText(0, core::ResourceString("Moving map is On"));
    pane.SetStatusText(1, "");
    pane.InvalidateMap();
    if (!autopilotOk)
        platform::MessageDlg(core::ResourceString("Could not open Comm port for AutoPilot Communication"),
                             platform::MsgDlgType::Error, platform::mbOK);
    host.EnableStartButton(true);
    return true;
}

}  // namespace

bool StartMovingMap(int inputMode)
{
    TMovingMapState& s = MovingMapStateOf();
    MapPaneHost& pane = MapPaneHostOf();
    MovingMapHost& host = MovingMapHostOf();
    // A second start changes nothing and reports success, even when it asks for another input
    // mode.
    if (s.MovingMapOn) return true;
    // Switched off before messages are handled, since a second click on the button could otherwise
    // start again inside this call.
    host.EnableStartButton(false);
    pane.ProcessMessages();

    // A log file left read-only (copied from a CD, say) would refuse every point.
    const std::string& logFile = core::TheProgramFiles().AutoTrackLogFileName;
    std::error_code ec;
    // The error_code form returns false for a missing or unreachable file instead of throwing, so
    // a log that does not exist yet is simply passed over.
    if (core::TheSettings().AutoLogTrackToFile && std::filesystem::is_regular_file(logFile, ec) &&
        platform::IsReadOnlyFile(logFile))
        platform::ClearReadOnly(logFile);

    data::MapOpening = false;
    // The flag files count by their presence alone. "mmMessage.flg" has the effect of inputMode 1
    // whatever mode was passed.
    s.MessageInput = inputMode == 1 || ProgramFileExists("mmMessage.flg");
    s.ApiInput = inputMode == 2;
    s.FileInput = ProgramFileExists("mmfile.flg");
    s.DepthFileFound = ProgramFileExists("mmDepth.d1");
    if (s.DepthFileFound) host.ShowDepthCaption();

    // Opening a link waits and lets the window work: neither Start nor Stop may run meanwhile.
    host.DisableCommunicationItems();
    // Set before the link is opened, so a nested start returns at the guard above. Each way out
    // without a running input must therefore go through AbandonStart, which clears it.
    s.MovingMapOn = true;
    try {
        gps::FixStateOf().Lat = gps::FixStateOf().Lon = 0;
        // Makes the first fix differ from the remembered pointer, so it is drawn even if the
        // position is the one where the last run ended.
        s.LastPointerX = s.LastPointerY = NoPointerYet;
        s.LastPointerCourse = core::Unknown;
        s.SpeedKnots = 0;
        gps::ResetNmeaInput();
        s.MapX = s.MapY = 0;
        ResetFixStatus();
        Navigation().ClearStartPoints();
        Navigation().ClearReadouts();
        // The first point logged opens a new segment. Otherwise the track would join the end of
        // the last run to the start of this one, and that gap would count in its length.
        s.NewSegment = 1;
        s.HeadingOnMap = gps::NoCourse;
        const int kind = core::TheSettings().PointerStyle + 1;
        // User pointer files are read at each start that uses such a pointer, so a changed file
        // takes effect with the next start.
        if (kind >= FirstUserPointer && kind <= PointerKindCount)
            for (int n = 1; n <= 3; ++n) LoadUserPointer(n);
        if (OpenRun(s, pane, host, kind)) return true;
    } catch (...) {
        AbandonStart(s, host);
        throw;
    }
    AbandonStart(s, host);
    return false;
}

void StopMovingMap()
{
    TMovingMapState& s = MovingMapStateOf();
    MapPaneHost& pane = MapPaneHostOf();
    MovingMapHost& host = MovingMapHostOf();
    gps::FixState& fixState = gps::FixStateOf();
    if (!s.MovingMapOn) return;
    // The input goes first, while s.Input still tells which one is open, and before the state that
    // arriving data would use is cleared.
    CloseInput(s.Input, host);
    // A stop can come from inside a fix, through its message handling. FixSteps and FinishFix test
    // this flag to leave out the rest of their work.
    s.MovingMapOn = false;
    fixState.Lat = fixState.Lon = 0;
    host.EnableStartButton(false);
    pane.ProcessMessages();
    s.PointerBitmap = false;
    s.MessageInput = s.FileInput = s.ApiInput = s.DepthFileFound = false;
    fixState.DepthSeen = false;
    fixState.PositionDecodeBusy = false;
    Navigation().CloseAutopilot();
    // Must precede the view update below, which shows the cleared values read back from fixState.
    ResetFixStatus();
    if (gps::FixStatusView* view = gps::CurrentFixStatusView())
        view->ShowFixStatus(fixState.FixQualityText, fixState.FixSatellites, fixState.DgpsStation, fixState.DgpsAge,
                            fixState.FixHdop);
    host.ShowRunning(false);
    pane.SetStatusText(0, core::ResourceString("Moving Map is Off"));
    pane.SetStatusText(3, "");
    data::ShowWaypointCount();
    data::ShowEventCount();
    pane.InvalidateMap();
    s.FixNotBusy = true;
    host.EnableStartButton(true);
}

void ProcessMovingMapFix(double lat, double lon, double course, double fixTimeUtc, double altitudeFt)
{
    TMovingMapState& s = MovingMapStateOf();
    MapPaneHost& pane = MapPaneHostOf();
    MovingMapHost& host = MovingMapHostOf();
    // FixSteps handles window messages, which can bring in the next fix while this one is
    // unfinished. Such a fix is dropped, not queued: a later one replaces it anyway.
    if (pane.Closing() || !s.FixNotBusy) return;
    s.FixNotBusy = false;
    // A fix without a course, as at standstill, takes over the last known one, so the pointer
    // keeps its direction. The value stays unknown only if none has been stored before.
    if (course == gps::NoCourse) course = gps::FixStateOf().LastCourse;
    gps::FixStateOf().LastCourse = course;
    bool update = false;
    // Exactly 0, 0 stands for "no position". None of the steps run, so nothing is logged or
    // measured, but FinishFix must still release the busy flag.
    if (lat == 0 && lon == 0) {
        pane.SetStatusText(0, core::ResourceString("Moving Map - Invalid Data"));
        FinishFix(s, pane, host, false);
        return;
    }
    try {
        FixSteps(s, pane, host, lat, lon, course, fixTimeUtc, altitudeFt, update);
    } catch (...) {
        // Without this call an exception would leave FixNotBusy false and all later fixes of the
        // run would be dropped. update holds what had been decided when the step threw.
        FinishFix(s, pane, host, update);
        throw;
    }
    FinishFix(s, pane, host, update);
}

namespace {

void TakeReplayedFix(const gps::Fix& fix)
{
    // A missing position becomes 0, 0, so it takes the same clearing path as a replayed fix that
    // carries those values.
    const bool position = fix.Has(gps::Fix::Position);
    const double lat = position ? fix.latitude : 0.0, lon = position ? fix.longitude : 0.0;
    gps::FixStateOf().Lat = lat;
    gps::FixStateOf().Lon = lon;
    if (lat == 0 && lon == 0) {
        Navigation().ClearStartPoints();
        return;
    }
    // A replay takes only the leg start: it starts no navigation of its own (no origin,
    // no first-fix arrival).
    if (Navigation().SetLegStart(lat, lon)) MapPaneHostOf().InvalidateMap();
}

}  // namespace

void TakeFix(const gps::Fix& fix)
{
    if (fix.replayed) {
        TakeReplayedFix(fix);
        return;
    }
    // Speed is stored before the position is processed because PositionReport reads it from the
    // state. A fix with velocity alone updates the read-outs and ends there.
    if (fix.Has(gps::Fix::Speed) || fix.Has(gps::Fix::Course)) {
        MovingMapStateOf().SpeedKnots = fix.speedKnots;
        Navigation().UpdateNavigationDisplays(fix.speedKnots, fix.CourseOr777(), fix.MagneticCourseOr777());
    }
    // A fix without a time is stamped with the computer's UTC clock, so its logged point still has
    // a usable time.
    if (fix.Has(gps::Fix::Position))
        ProcessMovingMapFix(fix.latitude, fix.longitude, fix.CourseOr777(),
                            fix.Has(gps::Fix::Time) ? fix.timeUtc : platform::GetClock().UtcNow(),
                            fix.AltitudeOrNone());
}

void ToggleRangeRings()
{
    core::TheSettings().RangeRings.On = !core::TheSettings().RangeRings.On;
    MapPaneHostOf().InvalidateMap();
}

void ConnectMovingMap()
{
    // The new subscription is built before an earlier one is released by the assignment. Fixes
    // then reach TakeFix until DisconnectMovingMap destroys it.
    Subscription() = std::make_unique<gps::PositionSubscription>(gps::ReceiverPositions(), TakeFix);
    InstallMapChange();
}

void DisconnectMovingMap()
{
    Subscription().reset();
    // Empties the hooks that InstallMapChange set, which ChangeMapIfBetter calls. The subscription
    // is ended first, so no fix from it can arrive after they are gone.
    MapChange() = {};
}

}  // namespace navigation
