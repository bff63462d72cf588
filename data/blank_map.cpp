// The start-up blank world map and the blank map fitted to the loaded objects.
#include "data/blank_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/route_table.h"
#include "core/globals.h"
#include "core/keyword_translation.h"
#include "images/map_image_loader.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/map_open_hooks.h"
#include "data/map_opening.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_calibration_change.h"

namespace data {
namespace {

// Degrees, minutes and hemisphere texts of a blank-map calibration point.
void SetPointPosition(TCalPoint& p, double lat, double lon)
{
    // The sign is dropped from the degrees and minutes and survives only in the hemisphere letter:
    // a latitude of -45.5 gives 45, 30 and S, and -0.25 gives 0, 15 and S.
    const auto degrees = [](double v) { return core::TrimBlanks(core::FormatGeneral(std::fabs(std::trunc(v)), 4, 0)); };
    const auto minutes = [](double v) {
        return core::TrimBlanks(core::FormatGeneral(std::fabs(v - std::trunc(v)) * 60.0, 9, 0));
    };
    p.latdeg = degrees(lat);
    p.latmin = minutes(lat);
    // Zero counts as north here and as east below.
    p.latns = core::HemisphereLetter(lat >= 0 ? "N" : "S");
    p.longdeg = degrees(lon);
    p.longmin = minutes(lon);
    p.longew = core::HemisphereLetter(lon >= 0 ? "E" : "W");
}

// Index 1..18 into the grid interval table of the first step at least the given one;
// 0 when none is.
int GridIntervalFor(double step)
{
    // The first match is the smallest fitting step only as long as the table rises from entry 1 to
    // entry 18.
    for (int i = 1; i <= 18; ++i)
        if (core::GridIntervalDegrees[static_cast<std::size_t>(i)] >= step) return i;
    return 0;
}

// The same index must be used in GridIntervalDegrees and GridIntervalNames, so that a grid's value
// and its text agree.
constexpr int TenDegreeIndex = 16, ThirtyDegreeIndex = 18;

}  // namespace

// Two opposite corners fix the map: pixel (0, 0) gets the top left position and pixel (w, h) the
// bottom right one. The points and the projection name must be in place before
// CalculateMapCalibration, which comes last.
void SetBlankMapCalibration(int w, int h, double topLat, double leftLon, double bottomLat, double rightLon)
{
    // Cleared before the corners are set, so that no point of an earlier map is left beside the
    // two new ones.
    ClearCalibrationPoints(MaxCalPoints);
    Calibration().CalPoints[1].x = "0";
    Calibration().CalPoints[1].y = "0";
    SetPointPosition(Calibration().CalPoints[1], topLat, leftLon);
    Calibration().CalPoints[2].x = std::to_string(w);
    Calibration().CalPoints[2].y = std::to_string(h);
    SetPointPosition(Calibration().CalPoints[2], bottomLat, rightLon);
    Calibration().MapProjectionName = "Latitude/Longitude";
    CalculateMapCalibration();
}

// Lines are drawn at a finer interval than labels. SetBlankMapGridStep may later replace both with
// one common step.
void SetBlankMapGrids()
{
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    g.LineInterval = core::GridIntervalDegrees[TenDegreeIndex];
    g.LineIntervalText = core::GridIntervalNames[TenDegreeIndex];
    g.AutoScale = true;
    g.DegreeLineColour = g.MinuteLineColour = g.SecondLineColour = 0xC0C0C0;
    g.LabelInterval = core::GridIntervalDegrees[ThirtyDegreeIndex];
    g.LabelIntervalText = core::GridIntervalNames[ThirtyDegreeIndex];
    g.LabelTextColour = 0x808080;
    g.LabelBackColour = 0xFFFFFF;
    // Copied after the last field is set, so that the saved settings equal the current ones; the
    // same holds for the other grid below.
    core::TheMapSession().SavedLatLonGridSettings = g;
    core::TOtherGridSettings& o = core::TheMapSession().OtherGridSettings;
    o.GridOn = false;
    o.LineInterval = 0.0;
    o.AutoScale = true;
    core::TheMapSession().SavedOtherGridSettings = o;
}

void InitBlankMapState()
{
    // ScaleBlankMapToData does nothing unless this flag is set.
    core::TheMapSession().BlankMapShown = true;
    data::UpdateMapFileButton(true);
    core::TheMapSession().ZoomPercent = 100.0;
    core::TheMapSession().ZoomScale = 1.0;
    data::MapViewHooks().SetZoomText("100");
    data::MapFile().MapCode.clear();

    // The datum and the zero shifts are set before the kept objects are converted, so that the
    // conversion runs with the blank map's values and not the previous map's.
    core::TheMapSession().SourceDatumIndex = core::TheMapSession().BlankMapDatumIndex;
    Calibration().MapDatumName =
        core::Truncated(data::DatumNameOf(core::TheMapSession().BlankMapDatumIndex), MapDatumNameLength);
    core::TheMapSession().AutoShiftLatSeconds = core::TheMapSession().AutoShiftLonSeconds = 0.0;
    data::ConvertKeptObjectsToMapDatum();

    core::TheMapSession().MapName = core::ResourceString("Blank Map");
    core::TheMapSession().MapImageFileName.clear();
    // The previous map's open position must not scroll the blank map.
    data::MapFile().MapOpenX = data::MapFile().MapOpenY = 0;
    Calibration().MapMagVariationText = {};
    // Reset before the calibration below is calculated, so that parameters of the previous
    // projection are gone by then.
    ResetProjectionParams();
    // The whole world: the top left corner is 90 N 180 W, the bottom right one 90 S 180 E.
    SetBlankMapCalibration(StartupBlankWidth, StartupBlankHeight, 90.0, -180.0, -90.0, 180.0);
    images::LoadMapImage("newblank", true, 0);
    data::MapShellHooks().HideZoomWindowUnlessShown();

    core::TheMapSession().MapLoaded = true;
    // The neat line and the scale take the session's image size, so they follow the loading of the
    // image.
    data::SetNeatLineToImage(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    data::ComputeMapScale(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    data::ComputeMapOutline();
    data::MapViewHooks().BuildGridClipPolygon(data::MapFile().ClipToNeatLine, false);
    data::RefreshMapFeatureControls();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
}

// With clearObjects false the loaded objects stay, and the map is then fitted to them. The grids
// are set before the fitting, which may choose a finer or coarser step for the objects' extent.
void CreateBlankMap(bool clearObjects)
{
    if (clearObjects) {
        data::ClearWaypoints(true);
        data::ClearEvents();
        data::ClearRoutes();
        data::ClearAllTracks(true);
        data::ClearAllPointSets(true);
        data::MapFile().AttachedFileList.clear();
    }
    core::ClearMapObjectLists();
    data::MapFile().ClipToNeatLine = false;
    SetBlankMapGrids();
    data::OpenMap("newblank");
    ScaleBlankMapToData();
}

// Returns false when no position was accepted; the box then still holds its starting values and
// must not be used.
bool LoadedObjectsBox(LatLonBox& box)
{
    box = {};
    const auto add = [&](double lat, double lon) {
        // A position of exactly 0, 0 counts as an empty slot; one with a single zero, such as 0,
        // 10, is taken.
        if (lat == 0.0 && lon == 0.0) return;
        if (lat < box.minLat) box.minLat = lat;
        if (lat > box.maxLat) box.maxLat = lat;
        if (lon < box.minLon) box.minLon = lon;
        if (lon > box.maxLon) box.maxLon = lon;
    };
    // Slots are numbered from 1, and the capacity setting is held within the table's size so that
    // the loop cannot run past it.
    for (int n = 1; n <= std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots); ++n)
        add(data::WaypointTable[static_cast<std::size_t>(n)].Lat, data::WaypointTable[static_cast<std::size_t>(n)].Lon);
    for (int n = 1; n <= std::clamp(core::TheSettings().EventCapacity, 0, data::EventSlots); ++n)
        add(data::EventTable[static_cast<std::size_t>(n)].Lat, data::EventTable[static_cast<std::size_t>(n)].Lon);
    for (int t = 1; t <= data::TrackCount; ++t)
        for (const data::TTrackPointRec* p = data::TrackTable[static_cast<std::size_t>(t)].Head; p; p = p->Next)
            add(p->Lat, p->Lon);
    for (int s = 1; s <= data::PointSetCount; ++s)
        for (const data::PointRecord* p = data::PointSetTable[static_cast<std::size_t>(s)].Head; p; p = p->Next)
            add(p->Lat, p->Lon);
    // No longitude reaches 1000, so minLon keeps that starting value only when nothing was added.
    return box.minLon != 1000;
}

// The step is rounded up to a table interval. A step of 0, or one above the largest interval,
// leaves the grid as it was.
void SetBlankMapGridStep(double step)
{
    if (step == 0.0) return;
    if (const int i = GridIntervalFor(step)) {
        core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
        g.LineInterval = g.LabelInterval = core::GridIntervalDegrees[static_cast<std::size_t>(i)];
        g.LineIntervalText = g.LabelIntervalText = core::GridIntervalNames[static_cast<std::size_t>(i)];
    }
}

void ShowFittedBlankMap(double topLat, double leftLon, double bottomLat, double rightLon)
{
    SetBlankMapCalibration(FittedBlankWidth, FittedBlankHeight, topLat, leftLon, bottomLat, rightLon);
    images::LoadMapImage("", false, 0);
    data::SetNeatLineToImage(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    data::ComputeMapScale(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    data::ComputeMapOutline();
    data::MapViewHooks().BuildGridClipPolygon(data::MapFile().ClipToNeatLine, true);
    data::MapCalibrationChanged();
    data::StoreOverview().RefreshOverview();
}

void ScaleBlankMapToData()
{
    if (!core::TheMapSession().BlankMapShown) return;
    LatLonBox box;
    if (!LoadedObjectsBox(box)) return;  // nothing loaded: the world map stays
    // References into the box, so the widening below changes the box itself.
    double& minLat = box.minLat;
    double& maxLat = box.maxLat;
    double& minLon = box.minLon;
    double& maxLon = box.maxLon;

    // Gives a single point or a narrow group a span of 0.1 degrees about its middle, which also
    // keeps the scale above zero: latitude 50 alone becomes 49.95 to 50.05.
    if (maxLat - minLat < 0.1) {
        minLat = (minLat + maxLat) / 2 - 0.05;
        maxLat = minLat + 0.1;
    }
    if (maxLon - minLon < 0.1) {
        minLon = (minLon + maxLon) / 2 - 0.05;
        maxLon = minLon + 0.1;
    }
    // Degrees per pixel, taken from the more demanding axis so that the box fits within 1125 of
    // 1250 rows and 2250 of 2500 columns. A box 9 degrees each way gives 0.008 by latitude and
    // 0.004 by longitude, so 0.008 is used.
    const double scale = std::max(std::fabs((minLat - maxLat) / 1125.0), std::fabs((maxLon - minLon) / 2250.0));
    // Rows count downwards, so latitude falls as they grow; subtracting the negative step below
    // therefore moves the top edge north.
    const double latPerPixel = -scale, lonPerPixel = scale;
    // The margins are half the spare 125 rows and 250 columns. At 0.008 the top lies 0.5 degrees
    // above the box and the left edge 1 degree west of it; room the other axis does not need falls
    // at the bottom or right.
    const double topLat = maxLat - latPerPixel * 62.5;
    const double leftLon = minLon - lonPerPixel * 125.0;

    // Aims at no more than about 14 intervals across the longer side: 9 degrees asks for the first
    // interval of at least 0.643.
    SetBlankMapGridStep(std::max(std::fabs(maxLat - minLat) / 14.0, std::fabs(maxLon - minLon) / 14.0));
    // Point 2 sits on row 1395 but 1250 rows' worth of latitude below the top: latitude
    // is drawn 1.116 times larger than longitude.
    ShowFittedBlankMap(topLat, leftLon, topLat + latPerPixel * 1250.0, leftLon + lonPerPixel * 2500.0);
}

}  // namespace data
