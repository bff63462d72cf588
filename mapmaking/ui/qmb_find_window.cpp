// The map-book position finder window (see the header).
#include "mapmaking/ui/qmb_find_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/place_names.h"
#include "data/save_prompts.h"
#include "geodesy/datum_conversion.h"
#include "mapmaking/qmb_find.h"
#include "mapview/distance_tool.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

QString QmbFindTr(const char* text) { return platform::ToQString(core::ResourceString(text)); }
constexpr MapBookFinderNames kQmbFind{"fmQMBfind", "QMB Find Map", "QMB Find", "QMBfind.html"};
constexpr MapBookFinderNames kDuzFind{"fmCFSfind", "DUZ Find Map", "DUZ Find", "CFSfind.html"};

// Only a forward slash counts as a separator. "maps/uk/a.map" gives "maps/uk", while "a.map" and
// "/a.map" both give an empty string.
std::string FolderOf(const std::string& file)
{
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

TfmQMBfind::TfmQMBfind(QWidget* parent) : TfmQMBfind(kQmbFind, parent) {}

TfmCFSfind::TfmCFSfind(QWidget* parent) : TfmQMBfind(kDuzFind, parent) {}

TfmQMBfind::TfmQMBfind(const MapBookFinderNames& names, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), names_(names)
{
    const core::MapBookWindowKeys keys = core::MapBookWindow(names_.section);
    setObjectName(names_.form);
    setWindowTitle(QmbFindTr(names_.caption));
    MapFile = new QLineEdit(this);
    MapFile->setObjectName("MapFile");
    MapFile->setReadOnly(true);
    auto* browse = new QToolButton(this);
    browse->setText("...");
    cPosition = new QLineEdit(this);
    cPosition->setObjectName("cPosition");
    cPosition->setMaxLength(10);
    // Ten characters are just enough for the upper limit, 2147483647. The validator limits typing
    // only: bFindClick reads the box whatever its state, so an empty text also goes to
    // FindQmbPosition.
    cPosition->setValidator(new QIntValidator(0, 2147483647, cPosition));
    bFind = new QPushButton(QmbFindTr("Find"), this);
    bFind->setObjectName("bFind");
    bFind->setToolTip(QmbFindTr("Find the Position on the Specified map"));
    auto* bClose = new QPushButton(QmbFindTr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setToolTip(QmbFindTr("Close Window"));
    auto* bHelp = new QPushButton(QmbFindTr("Help"), this);
    bHelp->setObjectName("bHelp");
    bHelp->setToolTip(QmbFindTr("Show Help"));

    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(MapFile);
    mapRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QmbFindTr("Map Name"), mapRow);
    form->addRow(QmbFindTr("Position"), cPosition);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bFind, bClose, bHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(bFind, &QPushButton::clicked, this, &TfmQMBfind::bFindClick);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [this] { core::ShowHelpTopic("h", names_.helpPage, "", true); });
    // keys is captured by value because the constructor's local is gone by the time the button is
    // clicked. The start folder is read at each click, so it follows the last choice stored by
    // MapFileChange and falls back to the program's map folder.
    connect(browse, &QToolButton::clicked, this, [this, keys] {
        platform::FileDialog dialog;
        dialog.Filter = "Map Files (*.map)|*.map";
        dialog.Options |= platform::ofFileMustExist | platform::ofPathMustExist;
        dialog.SetInitialDir(core::ReadSetting(keys.MapPath, core::TheProgramFiles().MapFileFolder));
        if (dialog.Execute()) MapFileChange(dialog.FileName);
    });

    // The stored map is shown directly, not through MapFileChange, which would write both settings
    // again.
    platform::ShowPath(*MapFile, core::ReadSetting(keys.LastMap));
    // Texts that are no integer keep the window where it is.
    const auto stored = [](const core::NumberKey& key, int current) {
        return core::StrToIntDef(core::ReadIniString(key.section, key.name, std::to_string(key.def)), current);
    };
    move(stored(keys.Place.Left, x()), stored(keys.Place.Top, y()));
}

// Takes a path as chosen, stores its folder and the file for the next dialog and the next window,
// then shows it. MapFile is read-only, so this is how a new choice gets into the box that
// bFindClick reads.
void TfmQMBfind::MapFileChange(const std::string& chosen)
{
    std::string file = core::TrimBlanks(chosen);
    // One pair of enclosing quotes is removed. The length test matters for a lone quote, which is
    // both front and back: without it, size() - 2 would wrap round.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    const core::MapBookWindowKeys keys = core::MapBookWindow(names_.section);
    core::RunSideWrite([&keys, &file] {
        core::WriteSetting(keys.MapPath, FolderOf(file));
        core::WriteSetting(keys.LastMap, file);
    });
    platform::ShowPath(*MapFile, file);
}

// Hands FindQmbPosition a test to apply to its candidates. The test accepts a candidate once the
// chosen map holds it and is the map on show, opening the map if need be. After a success the
// position is converted, centred and marked.
void TfmQMBfind::bFindClick()
{
    const int datum = data::DuzDatum();
    const std::string mapFile = platform::ShownPath(*MapFile);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    data::DuzCandidate found{};
    // Each flag, once set, makes the test refuse every later candidate, so a map that failed to
    // load or a refused save is not tried again. Both also silence the "not found" message below.
    bool unreadable = false, kept = false;
    // Declared outside the test so that one object serves the whole search, however many
    // candidates lead to an attempt to open the map.
    data::MapSaveAskedOnce mapSave;
    const bool ok = FindQmbPosition(
        platform::FromQString(cPosition->text()),
        [&](const data::DuzCandidate& c) {
            // The border test comes before the save question and the opening, so a candidate off
            // the chosen map never disturbs the map on show.
            if (unreadable || kept || !MapHoldsPosition(mapFile, c.Lat, c.Lon, datum)) return false;
            if (mapFile == core::TheMapSession().CurrentMapFile) return true;
            // A loaded map whose changes could not be saved stays, as the message said.
            kept = !mapSave.MapMayGo();
            if (kept) return false;
            // A map whose image search was given up is passed over; a later candidate may open
            // it again. One that could not be read has said so and given way to the blank map.
            const int opened = data::OpenMap(mapFile);
            unreadable = opened == data::MapFileUnreadable;
            return opened == data::MapOpened;
        },
        found);
    // Restored before the message box, which would otherwise appear under the wait cursor. Each
    // override needs exactly one restore.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        if (!unreadable && !kept)
            platform::MessageDlg(core::ResourceString("Position not found on specified map"),
                                 platform::MsgDlgType::Information, platform::mbOK);
        return;
    }
    double lat = found.Lat, lon = found.Lon;
    // The session's datum is read only now because the search may have opened another map. The
    // candidate is still on the datum taken at the start, and the map view needs the loaded map's.
    geodesy::ConvertDatum(datum, core::TheMapSession().SourceDatumIndex, lat, lon);
    data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
    // The mark is set before RepaintMap so that this repaint can already take it into account.
    mapview::DistanceTool().MarkedPosition = {lat, lon};
    mapview::DistanceTool().MarkedPositionShown = true;
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
}

// The place is written here for the next window's constructor to read. Escape and the Close button
// both go through close(), so they arrive here too.
void TfmQMBfind::closeEvent(QCloseEvent* event)
{
    const core::WindowPlaceKeys place = core::WindowPlace(names_.section);
    core::WriteSetting(place.Left, x());
    core::WriteSetting(place.Top, y());
    QWidget::closeEvent(event);
}

void TfmQMBfind::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget does not close on Escape as a QDialog does, so the key is handled here.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace mapmaking
