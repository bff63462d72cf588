/*
 * Draws a track from grid references typed into fifteen boxes, on a map named in the same window.
 * bFindClick does the work: the first box settles whether the map is used and, if need be, opened;
 * then the boxes become points of the chosen track slot, and the track row, overview and map are
 * refreshed. One class serves two windows, which differ by the names handed to its protected
 * constructor. Settings are read in that constructor; the map path is written back when it
 * changes, the rest when the window closes.
 */
#include "windows/ui/duz_track_window.h"

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/duz_track.h"
#include "data/map_opening.h"
#include "data/place_names.h"
#include "data/track_store.h"
#include "data/save_prompts.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"
#include "ui_fmCFStrack.h"
#include "windows/ui/named_colours.h"
#include "windows/ui/window_place.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include <filesystem>

namespace windows {

namespace {

// The windows keep a reference to these names, not a copy, so they must outlive every window;
// constants at namespace scope do.
constexpr GridTrackWindowNames kDuzTrack{"fmCFStrack", "DUZ Draw Track", "DUZ Track", "CFSfind.html"};
constexpr GridTrackWindowNames kQmbTrack{"fmQMBtrack", "QMB Draw Track", "QMB Track", "QMBfind.html"};

// Compares the files themselves, so two spellings of one path match. An empty name or a failed
// lookup (reported in ec, not thrown) gives false, and bFindClick then opens the map.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

TfmCFStrack::TfmCFStrack(QWidget* parent) : TfmCFStrack(kDuzTrack, parent) {}

TfmQMBtrack::TfmQMBtrack(QWidget* parent) : TfmCFStrack(kQmbTrack, parent) {}

TfmCFStrack::TfmCFStrack(const GridTrackWindowNames& names, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmCFStrack>()), names_(names)
{
    ui->setupUi(this);
    setObjectName(names_.form);
    setWindowTitle(platform::ToQString(core::ResourceString(names_.caption)));
    // Five boxes to a row: i = 7 makes cPoint8 in row 1, column 2, both counted from 0. The group
    // box is their parent and deletes them, so the array holds plain pointers.
    for (int i = 0; i < 15; ++i) {
        cPoint[std::size_t(i)] = new QLineEdit(ui->GroupBox1);
        cPoint[std::size_t(i)]->setObjectName(QStringLiteral("cPoint%1").arg(i + 1));
        cPoint[std::size_t(i)]->setMaxLength(20);
        ui->pointsLayout->addWidget(cPoint[std::size_t(i)], i / 5, i % 5);
    }
    FillNamedColours(ui->cTrackColor);
    const char* section = names_.section;
    const core::MapBookWindowKeys keys = core::MapBookWindow(section);
    const core::TrackBoxKeys track = core::TrackBoxes(section);
    SelectNamedColour(ui->cTrackColor, core::ReadSetting(track.Color));
    ui->cTrackNo->setValue(core::ReadSetting(track.Number));
    (core::ReadIniInteger(section, "Track Type", 10) == 10 ? ui->cAreaType : ui->cTrackType)->setChecked(true);
    platform::ShowPath(*ui->MapFile, core::ReadSetting(keys.LastMap));
    move(core::ReadSetting(keys.Place.Left), core::ReadSetting(keys.Place.Top));
    connect(ui->bFind, &QPushButton::clicked, this, &TfmCFStrack::bFindClick);
    connect(ui->bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bHelp, &QPushButton::clicked, this, [this] { ShowHelpPage(names_.helpPage); });
    connect(ui->MapFile, &QLineEdit::editingFinished, this, &TfmCFStrack::MapFileChange);
    // keys is captured by value because the constructor's local is gone by the time the button is
    // clicked.
    connect(ui->bMapFile, &QToolButton::clicked, this, [this, keys] {
        platform::FileDialog open;
        open.Filter = "Map Files (*.map)|*.map";
        open.SetInitialDir(core::ReadSetting(keys.MapPath, core::TheProgramFiles().MapFilePath));
        if (!open.Execute()) return;
        platform::ShowPath(*ui->MapFile, open.FileName);
        // editingFinished comes from the user's typing, not from text set by code, so a browsed
        // path has to be stored by this call.
        MapFileChange();
    });
}

// Defined here, where the generated form class is complete, as the unique_ptr needs to delete it.
TfmCFStrack::~TfmCFStrack() = default;

void TfmCFStrack::MapFileChange()
{
    std::string file = core::TrimBlanks(platform::ShownPath(*ui->MapFile));
    // A path pasted as "C:\maps\a.map" loses its quotes. The length test comes first because
    // front() and back() need a non-empty string, and a lone quote must not count as a pair.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    const core::MapBookWindowKeys keys = core::MapBookWindow(names_.section);
    core::RunSideWrite([&keys, &file] {
        core::WriteSetting(keys.MapPath, core::ExtractFileDir(file));
        core::WriteSetting(keys.LastMap, file);
    });
    // bFindClick reads the box and not the setting, so the trimmed path has to go back into it.
    platform::ShowPath(*ui->MapFile, file);
}

void TfmCFStrack::bFindClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string mapFile = platform::ShownPath(*ui->MapFile);
    // Takes positions on the datum of the references, before any conversion. It refers to the
    // local mapFile, so it must not be kept beyond this call.
    const data::MapContainsTest onMap = [&mapFile](double lat, double lon) {
        return MapHoldsPosition(mapFile, lat, lon, data::DuzDatum());
    };
    // The named map's own border decides, before anything is opened; a map whose image
    // search was given up is passed over, and a later candidate on it tries again. One that
    // could not be read has said so and given way to the blank map: nothing more is tried. A
    // loaded map whose changes could not be saved stays, as the message said.
    bool taken = false, unreadable = false, kept = false;
    data::MapSaveAskedOnce mapSave;
    double lat = 0, lon = 0;
    // The first box alone decides: if none of its candidates lies on the map, nothing is drawn,
    // whatever the other boxes hold. With several candidates the first one on the map wins.
    for (const data::DuzCandidate& c : data::DuzCandidates(platform::FromQString(cPoint[0]->text()))) {
        if (!onMap(c.Lat, c.Lon)) continue;
        if (!SameFile(mapFile, core::TheMapSession().CurrentMapFile)) {
            kept = !mapSave.MapMayGo();
            if (kept) break;
            const int opened = data::OpenMap(mapFile);
            unreadable = opened == data::MapFileUnreadable;
            if (unreadable) break;
            if (opened != data::MapOpened) continue;
        }
        lat = c.Lat, lon = c.Lon;
        // The loaded map's datum is read after any opening, so the position is converted for the
        // map now in use. The result serves to centre the map; the track points are worked out
        // from the boxes again.
        geodesy::ConvertDatum(data::DuzDatum(), core::TheMapSession().SourceDatumIndex, lat, lon);
        taken = true;
        break;
    }
    if (!taken) {
        // The cursor goes back before the message, so that the user does not answer it under an
        // hourglass.
        QApplication::restoreOverrideCursor();
        if (!unreadable && !kept)
            platform::MessageDlg(core::ResourceString("Position not found on specified map"),
                                 platform::MsgDlgType::Information, platform::mbOK);
        return;
    }
    data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
    const int track = ui->cTrackNo->value();
    // The slot is cleared before its fields and points are set, so the new track takes the place
    // of the old one. Up to here a failed search has left the slot as it was.
    data::ClearTrack(track, true);
    data::TTrackSlot& t = data::TrackTable[std::size_t(track)];
    t.TrackShown = true;
    t.TrackWidth = 2;
    // The same numbers as the "Track Type" setting: 10 for an area, 0 for a line.
    t.TrackStyle = ui->cAreaType->isChecked() ? 10 : 0;
    t.TrackColor = ChosenNamedColour(ui->cTrackColor);
    // The boxes are taken in order, which gives the order of the points along the line.
    for (QLineEdit* edit : cPoint) data::AddDuzTrackPoints(track, platform::FromQString(edit->text()), onMap);
    // The length depends on the points, so it is worked out after the last box and before the row
    // is updated.
    t.TrackLengthCache = data::TrackLength(track);
    data::TrackHooks().UpdateTrackRow(track);
    data::TrackHooks().ShowTracksOnMap();
    data::StoreOverview().RefreshOverview();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Created"));
    data::MarkTrackChanged(track);
    data::StoreMapView().RepaintMap();
    QApplication::restoreOverrideCursor();
}

void TfmCFStrack::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

// Writes the keys the constructor reads, so both must change together. Escape and the Close button
// come here too, through close(). The map path is not among them: MapFileChange has stored it
// already.
void TfmCFStrack::closeEvent(QCloseEvent* event)
{
    const char* section = names_.section;
    const core::WindowPlaceKeys place = core::WindowPlace(section);
    core::WriteSetting(place.Left, x());
    core::WriteSetting(place.Top, y());
    const core::TrackBoxKeys track = core::TrackBoxes(section);
    core::WriteSetting(track.Number, ui->cTrackNo->value());
    core::WriteIniInteger(section, "Track Type", ui->cAreaType->isChecked() ? 10 : 0);
    core::WriteSetting(track.Color, ChosenNamedColour(ui->cTrackColor));
    QWidget::closeEvent(event);
}

}  // namespace windows
