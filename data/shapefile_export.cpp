// Shapefile export of the waypoints, point set 1 and the user tracks.
#include "data/shapefile_export.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_dates.h"
#include "data/shapefile_writer.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"

namespace data {

namespace {

// A stored position converted to the options' datum and then to X and Y.
struct Converter {
    // Held by reference, so the options must outlive the converter.
    const VectorFileOptions& options;
    // Initialised from the member above, so the order of these two declarations matters.
    int datum = options.DatumIndex();
    void operator()(double lat, double lon, double& x, double& y) const
    {
        // Works on the by-value parameters, so the stored position does not change. The datum
        // comes first because the grid is computed from a position already on the target datum.
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum, lat, lon);
        LatLonToVectorGrid(options, datum, lat, lon, x, y);
    }
};

// Runs one export and turns a FileWriteError into a message and false. Other exceptions pass
// through to the caller.
template <class Write>
bool RunWriter(const Write& write)
{
    try {
        write();
        return true;
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return false;
    }
}

// The common start of the three commands: the file and the options. 0 or 1 as the result
// when the export does not go on.
int AskExport(std::string& path, VectorFileOptions& options)
{
    platform::FileDialog& dialog = core::FileDialogs().SaveShpFile;
    dialog.SetInitialDir(core::UserFilesFolder({core::ReadIniString("Shape File Export", "Path", "")}));
    if (!dialog.Execute()) return 0;
    path = dialog.FileName;
    options = LoadVectorFileOptions();
    if (!AskVectorFileOptions(VectorFileKind::ShapeFile, path, options)) return 1;
    // Reached only when both questions were accepted, so a cancel leaves the remembered folder as
    // it was.
    const std::string folder = core::RemoveTrailingBackslash(core::ExtractFileDir(path));
    dialog.SetInitialDir(folder);
    core::RememberSetting("Shape File Export", "Path", folder);
    // Negative means go on, since 0 and 1 are results of the command itself.
    return -1;
}

int RunExport(bool (*write)(const std::string&, const VectorFileOptions&))
{
    // Created before the questions, so its destructor runs on each way out, a cancel included.
    const ProgramFolderAtEnd atEnd;
    std::string path;
    VectorFileOptions options;
    const int asked = AskExport(path, options);
    if (asked >= 0) return asked;
    // Starts only after the questions, so it is not in force while a dialog is open.
    const BusyCursor busy;
    // The result is not passed on: RunWriter has already shown the error, and 1 stands for
    // cancelled options.
    write(path, options);
    return 0;
}

}  // namespace

bool WriteWaypointsShapefile(const std::string& shpPath, const VectorFileOptions& options)
{
    return RunWriter([&] {
        ShapefileWriter w(shpPath, ShpPoint, PointTableFields);
        const Converter convert{options};
        // Slot 0 is not a waypoint, so the loop starts at 1.
        for (std::size_t i = 1; i < WaypointTable.size(); ++i) {
            const WayPoints& wp = WaypointTable[i];
            if (!IsUsedSlot(wp)) continue;
            double x, y;
            convert(wp.Lat, wp.Lon, x, y);
            const std::string when = core::UpperCaseText(FormatTrackDate(wp.Date) + " " + FormatTrackTime(wp.Date));
            // The table takes y before x, while the shape below takes x before y. One record and
            // one point are added per waypoint, so table row k describes shape k.
            w.AddRecord({CoordinateField(y), CoordinateField(x), wp.Name, when, "",
                         core::CommaToPoint(core::FormatFixed(wp.Altitude, 14, 0)), wp.Description});
            w.AddPoint(x, y);
        }
        // Reached only when every record was added. An exception in the loop skips it, and the
        // existing target files stay.
        w.Commit();
    });
}

bool WritePointSetShapefile(const std::string& shpPath, const VectorFileOptions& options)
{
    return RunWriter([&] {
        ShapefileWriter w(shpPath, ShpPoint, PointTableFields);
        const Converter convert{options};
        for (const PointRecord* p = PointSetTable[1].Head; p; p = p->Next) {
            if (!IsUsedPosition(p->Lat, p->Lon)) continue;
            double x, y;
            convert(p->Lat, p->Lon, x, y);
            // The name goes in twice: as the name, and again in the column where the waypoint
            // export puts its description.
            w.AddRecord({CoordinateField(y), CoordinateField(x), p->Name, p->Aux1, p->Aux2, p->Aux3, p->Name});
            w.AddPoint(x, y);
        }
        w.Commit();
    });
}

bool WriteTracksShapefile(const std::string& shpPath, const VectorFileOptions& options)
{
    return RunWriter([&] {
        ShapefileWriter w(shpPath, ShpPolyLine, TrackTableFields);
        const Converter convert{options};
        for (int track = 1; track <= TrackCount; ++track) {
            const TTrackSlot& slot = TrackTable[std::size_t(track)];
            for (const TTrackPointRec* p = slot.Head; p; p = p->Next) {
                // The first point opens a section whatever its flag says, so no vertex is added
                // without one. Flags 0, 0, 1, 0 give two sections of two points each, and an empty
                // track gives none.
                if (p == slot.Head || p->NewSegment != 0) {
                    w.BeginSection();
                    // Shapes() is read after BeginSection, so the number written is the count as
                    // it stands once this section has begun.
                    w.AddRecord({std::to_string(track), std::to_string(w.Shapes()), slot.TrackName, ""});
                }
                double x, y;
                convert(p->Lat, p->Lon, x, y);
                w.AddVertex(x, y);
            }
        }
        w.Commit();
    });
}

int ExportWaypointsToShapefile() { return RunExport(WriteWaypointsShapefile); }
int ExportPointSetToShapefile() { return RunExport(WritePointSetShapefile); }
int ExportTracksToShapefile() { return RunExport(WriteTracksShapefile); }

}  // namespace data
