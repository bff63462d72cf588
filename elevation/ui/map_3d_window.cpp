// The 3D map export's command and progress window.
#include "elevation/ui/map_3d_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/exception_handler.h"
#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/box_label.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/elevation_source.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/polygons.h"
#include "elevation/map_3d_export.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

namespace elevation {
namespace {

// Turns the chosen section into a saved 3D map and passes it to a viewer. Create3DMap refuses what
// cannot be exported and runs the window modally; a single-shot timer then starts
// Write3DMapFileClick, and the window closes itself when that returns. The export collects plain
// values and callbacks in a Map3DInputs, through which Write3DMapFile gets positions, heights and
// the section image and reports its rows. Abort only raises AbortFlag, which the row and image
// callbacks answer with false. The finished file goes to a viewer that is present, else to one
// started from the program folder.
constexpr const char* kMap3dSection = "Elevation Map Create";

// 'dddd mmmm d yyyy " at " hh:mm:ss AM/PM' of a local day number.
std::string ExportDateText(double dayNumber)
{
    using namespace std::chrono;
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    // Day 0 is 30 December 1899 and the fraction is the time of day: 1.75 becomes "Sunday December
    // 31 1899 at 06:00:00 PM". floor, unlike a plain cast, also takes days before the start
    // downwards, so the fraction is never negative.
    const auto days = sys_days{year{1899} / December / 30} + std::chrono::days(int(std::floor(dayNumber)));
    const year_month_day ymd{days};
    const weekday wd{days};
    int seconds = int(std::lround((dayNumber - std::floor(dayNumber)) * 86400)) % 86400;
    const int hour = seconds / 3600, minute = seconds / 60 % 60;
    seconds %= 60;
    char clock[32];
    // Hours 0 and 12 both show as 12: five past midnight is 12:05:00 AM, and 13:05 is 01:05:00 PM.
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minute, seconds,
                  hour < 12 ? "AM" : "PM");
    return std::string(weekdays[wd.c_encoding()]) + " " + months[unsigned(ymd.month()) - 1] + " " +
           std::to_string(unsigned(ymd.day())) + " " + std::to_string(int(ymd.year())) + " at " + clock;
}

// The file's lines; false, when the file cannot be read, after saying so.
bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::string bytes;
    if (!data::ReadDataFileOrReport(path, bytes)) return false;
    std::istringstream in(bytes);
    // Appends without clearing, so the caller has to pass an empty vector.
    for (std::string line; core::ReadTextLine(in, line);) lines.push_back(line);
    return true;
}

// The map data file's lines; a map without a file is written to a scratch file first. False
// when they cannot be had (the reason shown, or the user refused the scratch write): the
// export then writes nothing, for a map section left empty would read as a map without
// features, comments or calibration.
bool MapFileLines(std::vector<std::string>& lines)
{
    if (!core::TheMapSession().MapFileName.empty()) return ReadLines(core::TheMapSession().MapFileName, lines);
    // The scratch file lies in the temporary folder, or in the program folder when none is set.
    const std::string scratch = (core::TheProgramFiles().TempFolder.empty() ? core::TheProgramFiles().ProgramFolder
                                                                           : core::TheProgramFiles().TempFolder) +
                                "/blank.$$$";
    const bool saved = core::TheMapSession().MapFileSaved;
    // Runs on leaving the function, after the return expression has been evaluated, so the scratch
    // file is there until its lines have been read. It also runs when the write fails; an error in
    // removing the file is ignored.
    const auto cleanUp = qScopeGuard([&] {
        core::TheMapSession().MapFileSaved = saved;  // a scratch copy does not save the map
        std::error_code ec;
        std::filesystem::remove(scratch, ec);
    });
    // A failed or refused write ends the expression, so no reading is tried and no second message
    // appears.
    return data::WriteMapFile(scratch) && ReadLines(scratch, lines);
}

bool InsideNeatLine(double lat, double lon)
{
    const int n = data::MapFile().MapBorderPointCount;
    // The border arrays are filled from element 1, so the spans skip element 0 and take the n
    // points after it.
    return data::PointInPolygon(n, std::span<const double>(data::MapFile().MapBorderLat).subspan(1, std::size_t(n)),
                                std::span<const double>(data::MapFile().MapBorderLon).subspan(1, std::size_t(n)), lon,
                                lat);
}

// Asks in metres whatever unit the windows show, and in the map's source datum, so lat and lon
// must be in that datum. With no source installed, each point has no elevation.
float GroundMetres(double lat, double lon)
{
    auto* source = data::InstalledElevationSource();
    return source ? source->Elevation(lat, lon, core::TheMapSession().SourceDatumIndex, 'm').Elevation
                  : data::kNoElevation;
}

}  // namespace

TfmElevMapCreate::TfmElevMapCreate(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmElevMapCreate");
    setWindowTitle(tr("Trovimapper3D"));
    auto* layout = new QVBoxLayout(this);
    cAction = new core::TBoxLabel(this);
    cAction->setObjectName("cAction");
    cAction->setMinimumWidth(260);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    bAbort = new QPushButton(tr("Abort"), this);
    bAbort->setObjectName("bAbort");
    layout->addWidget(cAction);
    layout->addWidget(ProgressBar1);
    layout->addWidget(bAbort);
    // Only raises the flag. The export runs in this same thread, so the click is delivered when
    // RowDone processes events.
    connect(bAbort, &QPushButton::clicked, this, [this] { AbortFlag = true; });
    core::RestoreFormPlace(*this, kMap3dSection, 100, 100);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfmElevMapCreate::Timer1Timer);
    // The export needs the window on screen and its event loop running, and neither is so before
    // exec(). The delay lets the window appear first.
    Timer1->start(100);
}

// The window closes itself when the export ends: its place not kept must not hold it open.
void TfmElevMapCreate::FormClose()
{
    core::RunShowingFailure([this] { core::SaveFormPlace(*this, kMap3dSection); });
}

void TfmElevMapCreate::Timer1Timer()
{
    Timer1->stop();
    // Wrapped so that a failed export still reaches accept(); without that the modal window would
    // stay open with nothing left running.
    core::RunShowingFailure([this] { Write3DMapFileClick(); });
    accept();
}

void TfmElevMapCreate::Write3DMapFileClick()
{
    // The section drawn backwards is kept in order from now on.
    auto& s = Section3D();
    if (s.Left > s.Right) std::swap(s.Left, s.Right);
    if (s.Top > s.Bottom) std::swap(s.Top, s.Bottom);
    Map3DInputs in;
    in.Grid = PlanMap3DGrid(s.Left, s.Top, s.Right, s.Bottom, core::TheMapSession().MapImageWidth,
                            core::TheMapSession().MapImageHeight, s.GridDelta);
    // Checked on the planned grid before the map file is read or a file name is chosen, so a
    // refusal leaves nothing behind.
    if (VertexLimitExceeded(in.Grid, core::TheSettings().ElevationSettings.MaxVertices)) {
        platform::ShowMessage(platform::FromQString(
            tr("The Specified Number of Vertices will be exceeded.") + " " +
            tr("The number can be adjusted in Elevation Configuration up to the Maximum limit.")));
        return;
    }
    if (!MapFileLines(in.MapFileLines)) return;
    AbortFlag = false;
    // An estimate of the rows with one to spare: 0 to 799 at spacing 8 gives 800 / 8 + 1 = 101.
    // RowDone caps its value at this maximum.
    ProgressBar1->setMaximum((in.Grid.YEnd - in.Grid.YStart + 1) / in.Grid.Delta + 1);
    cAction->SetCaption(tr("Creating 3D Map"));

    const std::string folder = core::TheProgramFiles().ProgramFolder + "/3D Maps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // May be null, when no viewer channel is installed; it is tested before use below.
    Viewer3DChannel* viewer = InstalledViewer3D();
    const std::string file = Next3DFileName(folder, viewer);

    in.MapName = core::TheMapSession().MapName;
    in.MapFileName = core::TheMapSession().MapFileName;
    in.MapImageFile = core::TheMapSession().MapImageFileName;
    in.MapDatumName = data::Calibration().MapDatumName;
    in.ImageWidth = core::TheMapSession().MapImageWidth;
    in.ImageHeight = core::TheMapSession().MapImageHeight;
    in.PositionFormat = core::TheMapSession().PositionFormat;
    const double grid[5] = {core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0,
                            core::TheMapSession().UserGridK0, core::TheMapSession().UserGridX0,
                            core::TheMapSession().UserGridY0};
    std::copy(grid, grid + 5, in.UserGrid);
    in.DateText = ExportDateText(platform::GetClock().Now());
    in.PixelToLatLon = [](int x, int y) { return std::pair{data::MapPixelToLat(x, y), data::MapPixelToLon(x, y)}; };
    // The neat line is tested first, so a point outside it costs no DEM lookup. The objects below
    // use GroundMetres directly, so this exclusion applies to the vertices alone.
    in.VertexMetres = [](double lat, double lon) {
        if (core::TheSettings().ElevationSettings.ExcludeNeatLine && !InsideNeatLine(lat, lon))
            return data::kNoElevation;
        return GroundMetres(lat, lon);
    };
    // Runs at once, unlike the callbacks around it, which wait until Write3DMapFile calls them. A
    // position that cannot be turned into an image pixel is reported back as false.
    in.ObjectsText = Write3DObjects(
        [](double lat, double lon, int& x, int& y) {
            data::LatLonToImagePixel(x, y, lat, lon);
            return x != data::kPixelFailed;
        },
        GroundMetres, in.ObjectsRange);
    // While rows are written this is where the window gets its events: without processEvents the
    // bar would stand still and an Abort click would not arrive until the export had ended.
    in.RowDone = [this](int rows) {
        ProgressBar1->setValue(std::min(rows, ProgressBar1->maximum()));
        QApplication::processEvents();
        return !AbortFlag;
    };
    const int width = in.Grid.Columns * in.Grid.Delta, height = in.Grid.Rows * in.Grid.Delta;
    // Captures locals by reference, so it may be called only while this method runs, as
    // Write3DMapFile does below.
    in.SectionImage = [&](std::string& image) {
        // With the switch off or the section too large the image is left as it came and the export
        // still goes on; only an abort returns false. The product is taken in double because 60000
        // x 60000 would overflow an int.
        if (core::TheSettings().ElevationSettings.SmallImageSection &&
            double(width) * height < kMaxSectionImagePixels) {
            const std::string scratch =
                (core::TheProgramFiles().TempFolder.empty() ? core::TheProgramFiles().ProgramFolder
                                                           : core::TheProgramFiles().TempFolder) +
                "/3d.$$$";
            if (WriteSectionImage(in.Grid.XStart, in.Grid.YStart, width, height, scratch)) {
                // The stream lives in this inner block so that it is closed before the scratch
                // file is removed; Windows does not delete a file that is still open this way.
                std::ifstream bytes(scratch, std::ios::binary);
                image.assign(std::istreambuf_iterator<char>(bytes), std::istreambuf_iterator<char>());
            }
            std::error_code removeError;
            std::filesystem::remove(scratch, removeError);
        }
        return !AbortFlag;
    };

    const Map3DOutcome outcome = Write3DMapFile(file, in);
    // An abort leaves before WrittenFile is set and before a viewer is called.
    if (outcome == Map3DOutcome::Aborted) return;
    // Set for the outcome without heights too, so a name here does not mean that elevation was
    // found.
    WrittenFile = file;
    if (outcome == Map3DOutcome::NoHeightData) {
        platform::ShowMessage(
            platform::FromQString(tr("No Height Data was found") + "\r\n\r\n" +
                                  tr("Check the Elevation Configuration to make sure settings are correct") +
                                  "\r\n\r\n" + tr("Make sure you have Elevation Data available that covers the area")));
        data::StoreMapView().RepaintMap();
        return;
    }
    if (viewer && viewer->ViewerPresent()) {
        cAction->SetCaption(tr("Transferring to Trovimapper3D"));
        QThread::msleep(300);
        // The message is the map name, a tab and the file's path. The name is cut to 50 bytes, not
        // characters; a shorter one passes whole.
        viewer->Send(1, core::TheMapSession().MapName.substr(0, 50) + "\t" + file);
        return;
    }
    cAction->SetCaption(tr("Executing Trovimapper3D"));
    QThread::msleep(300);
    // The viewer, when one lies in the program folder, starts with the file as its argument.
    const QString program = QDir(platform::PathToQString(platform::ExecutableFolder())).filePath("Trovimapper3D");
    // The path travels as one list element, so blanks in it need no quoting. A program that is
    // absent and one that fails to start end in the same message, which tells the user where the
    // map was saved. Started detached, the viewer does not depend on this program staying open.
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {platform::PathToQString(file)}))
        platform::ShowMessage(platform::FromQString(
            tr("No 3D viewer is installed. The 3D map was saved as %1").arg(platform::PathToQString(file))));
}

void Create3DMap()
{
    const auto& s = Section3D();
    if (!core::TheSettings().ElevationSettings.UseElevation) {
        platform::ShowMessage(platform::FromQString(
            TfmElevMapCreate::tr("[Use Elevation Data] is turned off in Trovimapper3D Configuration.")));
        return;
    }
    // Left and right both at 0 stand for no selection. The whole map passes, since its right side
    // is the image width less 1.
    if (s.Left == 0 && s.Right == 0) {
        platform::ShowMessage(platform::FromQString(TfmElevMapCreate::tr("The 3D map Limits have not been selected.")));
        return;
    }
    static const int allowed[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
    // The only check of the spacing before the grid is planned: neither the text of the spacing
    // box nor the stored ini value is held to this list.
    if (std::find(std::begin(allowed), std::end(allowed), s.GridDelta) == std::end(allowed)) {
        platform::ShowMessage(
            platform::FromQString(TfmElevMapCreate::tr("The Grid spacing must be 2,4,8,16,32,64,128 or 256")));
        return;
    }
    // A notice only, after which the export goes on. MapFileLines reads a named map from its file
    // on disk, not from memory.
    if (!core::TheMapSession().MapFileSaved)
        platform::ShowMessage(platform::FromQString(TfmElevMapCreate::tr(
            "The Map has changes which have not been saved. These will not be included in the 3D Map.")));
    TfmElevMapCreate window;
    window.exec();
}

}  // namespace elevation
