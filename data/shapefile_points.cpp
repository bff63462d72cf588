// Shapefile point import: the main file is read here, the table through TXBase.
#include "platform/hook.h"
#include "data/shapefile_points.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/map_pixel.h"
#include "data/new_waypoint.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/shapefile_reader.h"
#include "data/xbase.h"
#include "geodesy/datum_conversion.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

namespace data {

namespace {

// Imports the point records of shapefiles into point set 1 or the waypoint table. ImportShapefiles
// prepares the target, runs ImportShapefile for each path and refreshes the displays once at the
// end. Each file is first parsed whole into a list of records; a second pass converts the
// positions and steps through the dBase table in parallel, so the list must keep unusable records
// too. The choice object is shared by the batch and carries the accepted options from one file to
// the next.
const char* const kNone = "None";

platform::Hook<ChooseShapeFieldsSignature>& FieldsHook()
{
    // Constructed on first use, so a hook can be installed whatever the order in which static
    // objects start.
    static platform::Hook<ChooseShapeFieldsSignature> hook{"SetChooseShapeFieldsHook"};
    return hook;
}

// Fills the next free waypoint slot; false when the table is full. A position of 0, 0 takes
// no slot but is no failure.
bool AddShapeWaypoint(TXBase* table, const std::string& nameField, const std::string& descField, double lat,
                      double lon)
{
    // Asked before the position is looked at, so a full table ends the import even at a record
    // with position 0, 0.
    const int slot = TakeFreeWaypointSlot();
    if (slot < 0) return false;
    if (!IsUsedPosition(lat, lon)) return true;
    // The slot number is the fallback name: slot 12 with a blank name field, or without a table,
    // becomes "12".
    FillNewWaypoint(slot, table ? GetShapeAttrText(*table, nameField, slot) : std::to_string(slot),
                    table ? GetShapeAttrTextOrEmpty(*table, descField) : std::string(), lat, lon);
    return true;
}

}  // namespace

bool ParseShapefilePoints(std::string_view bytes, int& shapeType, std::vector<ShapeRecordPoint>& records)
{
    records.clear();
    shapeType = ShapeFileType(bytes);
    if (shapeType < 0) return false;
    std::size_t at = ShapeHeaderSize;
    // The subtraction cannot wrap: the header check guarantees at least 100 bytes, and each
    // advance of the position below is checked against what remains.
    while (bytes.size() - at >= 8) {
        // The length counts 16-bit words and follows the 4-byte record number, so 10 words mean 20
        // bytes. Doubling in 64 bits cannot overflow.
        const long long content = 2LL * ShapeBigEndianAt(bytes, at + 4);
        at += 8;
        // An empty record still gets an unusable entry; without it, later shapes would take the
        // wrong table rows.
        if (content <= 0) {
            records.push_back({});
            continue;
        }
        // A record running past the end of the file is damaged: nothing after it is trusted.
        if (static_cast<unsigned long long>(content) > bytes.size() - at) break;
        ShapeRecordPoint p;
        // The shape type takes 4 bytes, then X and Y take 8 each, which makes 20. The Z and M
        // values of the other point types come after these and are not read.
        if (content >= 20) p = {ShapeLittleAt<double>(bytes, at + 4), ShapeLittleAt<double>(bytes, at + 12), true};
        records.push_back(p);
        at += std::size_t(content);
    }
    return true;
}

void SetChooseShapeFieldsHook(ChooseShapeFieldsHook hook) { FieldsHook() = std::move(hook); }

void AskShapeFields(const std::vector<std::string>& fields, bool points, std::string& name, std::string& desc)
{
    FieldsHook()(fields, points, name, desc);
}

std::string GetShapeAttrText(TXBase& table, const std::string& field, int number)
{
    const std::string text = GetShapeAttrTextOrEmpty(table, field);
    return text.empty() ? std::to_string(number) : text;
}

std::string GetShapeAttrTextOrEmpty(TXBase& table, const std::string& field)
{
    if (field == kNone || !table.Active() || table.RecordCount() == 0) return {};
    std::string text = core::TrimBlanks(table.GetFieldByName(field));
    // Zero bytes become blanks so that the second trim removes them at the ends: "AB" followed by
    // two zero bytes gives "AB".
    for (char& c : text)
        if (c == '\0') c = ' ';
    return core::TrimBlanks(text);
}

int ImportShapefile(const std::string& path, ShapefileImportChoice& choice)
{
    std::string bytes;
    // The error has been reported. 0 lets the batch go on to the next file; only 1 stops it.
    if (!ReadDataFileOrReport(path, bytes)) return 0;
    int type = 0;
    std::vector<ShapeRecordPoint> records;
    if (!ParseShapefilePoints(bytes, type, records) || !IsPointShapeType(type)) {
        platform::ShowMessage(platform::PathInMessage(path) + " " + core::ResourceString("is Not a Point File"));
        return 0;
    }
    if (!choice.OptionsAccepted) {
        choice.Options = LoadVectorFileOptions();
        if (!AskVectorFileOptions(VectorFileKind::ShapeFile, path, choice.Options)) return 1;
        choice.OptionsAccepted = true;
    }
    // Each file sets the name again, so after a batch the set is named after the last one that got
    // this far.
    if (choice.Points) PointSetTable[1].SetName = core::FileNameAsText(path);

    std::string nameField = kNone, descField = kNone;
    TXBase table;
    std::string dbf = path;
    // Swaps the last four characters, "roads.shp" to "roads.dbf". The minimum keeps the start from
    // wrapping below zero for a shorter path.
    dbf.replace(dbf.size() - std::min<std::size_t>(4, dbf.size()), std::string::npos, ".dbf");
    try {
        if (core::FileExists(dbf)) {
            table.SetFilename(dbf);
            table.SetActive(true);
            if (table.FieldCount() > 0) {
                std::vector<std::string> names;
                for (int i = 1; i <= table.FieldCount(); ++i) names.push_back(table.GetFieldName(i));
                AskShapeFields(names, choice.Points, nameField, descField);
                nameField = core::Truncated(nameField, 20), descField = core::Truncated(descField, 20);
            }
        }
        const int datum = choice.Options.DatumIndex();
        // Points gather here and join the set only after the loop, while waypoints go straight
        // into their table.
        PointChain points;
        int counter = 0;
        for (const ShapeRecordPoint& r : records) {
            double lat = 0, lon = 0;
            bool take = r.Usable;
            if (take) {
                // The reverse of the export: first out of the grid on the options' datum, then to
                // the datum of the stored positions. The map test below needs the final position.
                VectorGridToLatLon(choice.Options, datum, r.X, r.Y, lat, lon);
                geodesy::ConvertDatum(datum, core::TheMapSession().SourceDatumIndex, lat, lon);
                if (choice.OnlyOnMap && !PositionOnLoadedMap(lat, lon)) take = false;
            }
            if (take && choice.Points) {
                // Counts only the points taken, so fallback names have no gaps: if records 1 and 3
                // are taken they become "1" and "2". It starts again with each file.
                ++counter;
                points.Append(table.Active() ? GetShapeAttrText(table, nameField, counter) : std::to_string(counter),
                              "", 0, core::NoAltitude, "", "", lon, lat);
            } else if (take && !AddShapeWaypoint(table.Active() ? &table : nullptr, nameField, descField, lat, lon)) {
                break;
            }
            if (table.Active()) table.Next();  // shape record k pairs with table record k
        }
        // A table error jumps past this line, so the points gathered from that file are not added.
        points.MoveToSet(1);
    } catch (const EXBaseException& e) {
        platform::ShowMessage(dbf + ": " + e.what());
    }
    return 0;
}

void ImportShapefiles(const std::vector<std::string>& paths, bool replace, ShapefileImportChoice& choice)
{
    // Makes each batch ask for its options, even when the caller passes the same choice object
    // again.
    choice.OptionsAccepted = false;
    const BusyFileCommand busy;
    if (replace && choice.Points) {
        ClearPointSet(1, true);
        PointSetTable[1].FontColor = 255;
        PointSetTable[1].FillColor = 0xFFFFFF;
    } else if (replace) {
        data::ClearWaypoints(true);
    }
    if (choice.Points) PointSetTable[1].SetShown = true;
    for (const std::string& path : paths) {
        core::TheProgramFiles().DataFileFolder = core::ExtractFileDir(path);
        // Cancelled options end the batch, but files already read stay and the refreshes below
        // still run.
        if (ImportShapefile(path, choice) == 1) break;
    }
    if (!choice.Points) data::RefreshMapFeatureControls();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    if (choice.Points) {
        PointHooks().ShowPointsOnMap();
        PointHooks().UpdateSetRow(1);
    } else {
        data::ShowWaypointCount();
        data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Imported"));
        data::UpdateWaypointFileButton(false);
    }
    data::StoreMapView().RedrawMapObjects();
    if (choice.Points) data::StoreMapView().RepaintMap();
}

}  // namespace data
