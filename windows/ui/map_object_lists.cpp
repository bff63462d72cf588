// The map feature and map comment lists.
#include "windows/ui/map_object_lists.h"
#include "windows/ui/list_controls.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "geodesy/grid_dispatch.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "data/map_object_control.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/list_hooks.h"
#include "windows/ui/held_row.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/object_list_support.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace windows {

namespace {


// Shows the used slots of the loaded map's feature table or comment table in one window, which
// serves both kinds by switching on MapObjectListKind. RefreshList scans the slots, MakeRow turns
// each used one into a row with its map test and converted position, and the model takes the rows
// with its own copy of the options. Names and other texts are not stored in the rows but read from
// the tables when a cell is drawn. Delete, properties, find and plot start from a row, go back to
// its slot and work on the table entry. Rows are held across questions and dialogs, because the
// list may be filled anew while these are open.
struct KindTexts {
    const char* form;
    const char* list;
    const char* caption;
    // Names this list to the datum combo helpers; the window keeps the pointer in section_, which
    // is sound because both tables of texts are constants that outlive it.
    const char* section;
    // Shown when nothing is selected, and also when the rows chosen for deletion have gone by the
    // time the question is answered.
    const char* noSelection;
    const char* deleteQuestion;
    const char* offMapQuestion;
    const char* help;
    // Passed to the FindMapFor hook along with the position, so that one hook can serve both
    // lists.
    const char* findMapKey;
    const char* plotWarning;
};
// The values are matched to the fields by order alone, so a field added to KindTexts must go in at
// the same place here and in kComments.
const KindTexts kFeatures{"fmMfList",
                          "mfList",
                          "Map Feature List",
                          "MF List",
                          "There is no Map Feature Selected",
                          "Delete the Selected Map Features",
                          "Select all Map Features which do not plot within the boundaries of the current Map",
                          "map_feature_list.html",
                          "mf",
                          "Map Feature is not located on this Map"};
const KindTexts kComments{"fmMcList",
                          "mcList",
                          "Map Comment List",
                          "MC List",
                          "There is no Map Comment Selected",
                          "Delete the Selected Map Comments",
                          "Select all Map Comments which do not plot within the boundaries of the current Map",
                          "map_comment_list.html",
                          "mc",
                          "Map Comment is not located on this Map"};
const KindTexts& Texts(MapObjectListKind kind) { return kind == MapObjectListKind::Features ? kFeatures : kComments; }

// Anything but Yes counts as a refusal.
bool Ask(const char* question)
{
    return platform::MessageDlg(core::ResourceString(question), platform::MsgDlgType::Confirmation,
                                platform::mbYesNo) == platform::ModalResult::Yes;
}

// The position of a slot and whether it is used.
bool SlotPosition(MapObjectListKind kind, int slot, double& lat, double& lon)
{
    // The slot indexes the table directly and is not checked here; callers pass numbers from 1 to
    // the table's slot count.
    if (kind == MapObjectListKind::Features) {
        const data::MapFeatures& f = data::MapFeatureTable[std::size_t(slot)];
        lat = f.Lat, lon = f.Lon;
    } else {
        const data::MapComments& c = data::MapCommentTable[std::size_t(slot)];
        lat = c.Lat, lon = c.Lon;
    }
    return data::IsUsedPosition(lat, lon);
}

// Builds a row from the stored position. Deleted starts out false, and the texts are left to the
// model, which reads them by slot.
MapObjectListRow MakeRow(MapObjectListKind kind, int slot, const ListOptions& options)
{
    MapObjectListRow row;
    row.Slot = slot;
    SlotPosition(kind, slot, row.Lat, row.Lon);
    // The map test needs the stored position, so it must come before the conversion below, which
    // overwrites Lat and Lon in place with list datum values.
    row.OnMap = data::PositionOnLoadedMap(row.Lat, row.Lon);
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, options.ListDatum, row.Lat, row.Lon);
    return row;
}

}  // namespace

// ---- model

void MapObjectListModel::Reset(std::vector<MapObjectListRow> rows, const ListOptions& options)
{
    // A model reset makes the view drop its selection and current row, which is why RefreshList
    // saves them beforehand and restores them afterwards.
    beginResetModel();
    rows_ = std::move(rows);
    options_ = options;
    endResetModel();
    // The captions of columns 2 and 3 depend on the options just replaced, so the header is told
    // to read them again.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Redraws a single row across its full width without a reset, so selection and scroll position
// stay as they are.
void MapObjectListModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
// The table is flat: a valid parent has no children, otherwise the tree view would look for rows
// below each row.
int MapObjectListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int MapObjectListModel::columnCount(const QModelIndex& parent) const
{
    // Both kinds share the number, map test and two position columns. Features add name, comment
    // and symbol name (4 + 3 = 7), comments add their text (4 + 1 = 5).
    return parent.isValid() ? 0 : kind_ == MapObjectListKind::Features ? 7 : 5;
}

// Texts come from the tables at the time of drawing, so an edited name needs just a redraw,
// whereas position and map test are kept in the row and need RefreshRow.
QString MapObjectListModel::Text(int r, int column) const
{
    const MapObjectListRow& row = rows_[std::size_t(r)];
    switch (column) {
        case 0:
            return QString::number(row.Slot);
        case 1:
            // Deleted takes precedence over the map test, as a deleted row stays listed until the
            // next refill.
            return row.Deleted ? Q(core::ResourceString("Deleted")) : row.OnMap ? Q(core::ResourceString("Yes")) : Q(core::ResourceString("No"));
        case 2:
        case 3: {
            std::string first, second;
            // Both position cells are produced together in the chosen format; the column then
            // picks one of the two.
            PositionCells(row.Lat, row.Lon, options_, first, second);
            return Q(column == 2 ? first : second);
        }
        default:
            break;
    }
    // For comments the one column that gets this far is 4; for features it is 4, 5 or 6.
    if (kind_ == MapObjectListKind::Comments) return Q(data::MapCommentTable[std::size_t(row.Slot)].Text);
    const data::MapFeatures& f = data::MapFeatureTable[std::size_t(row.Slot)];
    return Q(column == 4 ? f.Name : column == 5 ? f.Comment : f.SymbolFile);
}

QVariant MapObjectListModel::data(const QModelIndex& index, int role) const
{
    // The row check protects the unchecked access to rows_ in Text.
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    if (role == Qt::DisplayRole) return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == 1) return int(Qt::AlignCenter);
    return {};
}

QVariant MapObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Sections 2 and 3 become position captions 0 and 1 and depend on the current options. The
    // caption arrays below merely keep places for them, so that the later entries stay at their
    // column numbers.
    if (section == 2 || section == 3) return Q(PositionCaption(options_, section - 2));
    static const char* const kFeatureCaptions[] = {"Number", "On Map", "", "", "Name", "Comment", "Symbol Name"};
    static const char* const kCommentCaptions[] = {"Number", "On Map", "", "", "Name"};
    // columnCount matches the length of the array for the kind (7 or 5), so this test keeps the
    // lookup below in bounds. Adding a column means changing both.
    if (section < 0 || section >= columnCount()) return {};
    return Q(core::ResourceString(kind_ == MapObjectListKind::Features ? kFeatureCaptions[section]
                                                                       : kCommentCaptions[section]));
}

// ---- window

TfmMapObjectList::TfmMapObjectList(MapObjectListKind kind, QWidget* parent)
    : core::ClosingDialog(parent),
      kind_(kind),
      section_(Texts(kind).section),
      changed_(kind == MapObjectListKind::Features ? data::ObjectStore::MapFeatures : data::ObjectStore::MapComments)
{
    const KindTexts& t = Texts(kind);
    setObjectName(t.form);
    setWindowTitle(tr(t.caption));
    resize(640, 400);
    // Set before the combo is shown and the list first filled, since both are given Options.
    Options.MapObjectList = true;
    auto tool = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    const bool features = kind == MapObjectListKind::Features;
    bDeg = tool("bDeg", tr("Deg"), tr("Display Position in Degrees"));
    bAlternateGrid = tool("bAlternateGrid", tr("Grid"),
                          Q(geodesy::GridCodeToMenuCaption(core::TheMapSession().PositionFormat)));
    bFindMap = tool("bFindMap", tr("Find"),
                    features ? tr("Find Map for Selected Map Feature") : tr("Find Map for Selected Map Comment"));
    bPlot = tool("bPlot", tr("Plot"),
                 features ? tr("Plot Location of Selected Map Feature on Current Map")
                          : tr("Plot Location of Selected Map Comment on Current Map"));
    bMapDatum = tool("bMapDatum", tr("Map"), tr("Set to the Datum of the currently Loaded Map"));
    bHelp = tool("bHelp", tr("?"), tr("Show Help"));
    cDatum = new core::TDpnComboBox(this);
    cDatum->setObjectName("cDatum");
    cDatum->SetLabelCaption(tr("Datum"));
    cDatum->setMaxVisibleItems(16);
    cDatum->setMinimumWidth(160);
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{bDeg, bAlternateGrid, bFindMap, bPlot, cDatum, bMapDatum}) {
        // The combo's caption is drawn to its left, outside the widget, so the row has to leave
        // room for it.
        if (w == cDatum) top->addSpacing(cDatum->Caption().LeftRoom());
        top->addWidget(w);
    }
    top->addStretch();
    top->addWidget(bHelp);
    List = new QTreeView(this);
    List->setObjectName(t.list);
    List->setRootIsDecorated(false);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setUniformRowHeights(true);
    Model = new MapObjectListModel(kind, this);
    List->setModel(Model);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    bDelete = button("bDelete", tr("Delete"));
    bDeleteMap = button("bDeleteMap", tr("Select if not on Map"));
    if (core::TheProgramFiles().LanguageCode == "ITA") bDeleteMap->setFont(QFont("Arial Narrow"));
    bProperties = button("bProperties", tr("Properties"));
    bClose = button("bClose", tr("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bDelete);
    bottom->addWidget(bDeleteMap);
    bottom->addWidget(bProperties);
    bottom->addStretch();
    bottom->addWidget(bClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 8, 8, 8);  // room for the datum label
    layout->addLayout(top);
    layout->addWidget(List);
    layout->addLayout(bottom);

    // The combo is filled and set before its signal is connected; otherwise these two calls could
    // already run the handler and refill the list.
    FillDatumCombo(*cDatum, section_);
    ShowDatumCombo(*cDatum, Options);
    connect(cDatum, &QComboBox::currentTextChanged, this, [this] {
        ApplyDatumCombo(*cDatum, section_, Options);
        RefreshList(true);
    });
    // The map's datum again, also when the box shows it already: the loaded map may have
    // changed since, and the list is filled anew.
    connect(bMapDatum, &QToolButton::clicked, this, [this] {
        {
            // Blocked so that choosing entry 0 does not run the combo's own handler too, which
            // would fill the list twice. The blocker ends with this inner block, before the datum
            // is applied by hand.
            const QSignalBlocker quiet(cDatum);
            cDatum->setCurrentIndex(0);
        }
        ApplyDatumCombo(*cDatum, section_, Options);
        RefreshList(true);
    });
    connect(bDeg, &QToolButton::clicked, this, [this] {
        // The model draws from its own copy of the options, so a new mode shows only once
        // RefreshList has handed Options over.
        Options.Mode = "DEG";
        RefreshList(true);
    });
    connect(bAlternateGrid, &QToolButton::clicked, this, [this] {
        Options.Mode = "Alt";
        RefreshList(true);
    });
    connect(bDelete, &QPushButton::clicked, this, &TfmMapObjectList::bDeleteClick);
    connect(bDeleteMap, &QPushButton::clicked, this, &TfmMapObjectList::bDeleteMapClick);
    connect(bProperties, &QPushButton::clicked, this, &TfmMapObjectList::bPropertiesClick);
    // The clicked index is dropped: the double click relies on the selection, just as the
    // Properties button does.
    connect(List, &QTreeView::doubleClicked, this, &TfmMapObjectList::bPropertiesClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bFindMap, &QToolButton::clicked, this, &TfmMapObjectList::bFindMapClick);
    connect(bPlot, &QToolButton::clicked, this, &TfmMapObjectList::bPlotClick);
    const std::string help = t.help;
    connect(bHelp, &QToolButton::clicked, this, [help] { core::ShowHelpTopic("h", help, "", false); });
}

TfmMapObjectList::~TfmMapObjectList() = default;

// Rebuilds the rows from the table. Row numbers are not slot numbers: if only slots 1 and 3 are
// used, they become rows 0 and 1. Rows marked as deleted leave the list here, as their slots no
// longer hold a position.
void TfmMapObjectList::RefreshList(bool keepSelection)
{
    // Must be taken before the reset, which clears the selection. Without keepSelection an empty
    // place is restored.
    const ListPlace place = keepSelection ? RememberListPlace(*List, 0) : ListPlace{};
    std::vector<MapObjectListRow> rows;
    const int last = kind_ == MapObjectListKind::Features ? data::MapFeatureSlots : data::MapCommentSlots;
    // Slots count from 1 up to and including the last one; entry 0 of the table is not listed.
    for (int n = 1; n <= last; ++n) {
        double lat = 0, lon = 0;
        if (SlotPosition(kind_, n, lat, lon)) rows.push_back(MakeRow(kind_, n, Options));
    }
    Model->Reset(std::move(rows), Options);
    RestoreListPlace(*List, place, 0);
}

// Returns rows from top to bottom, so callers that handle one object take the topmost selected row
// with front().
std::vector<int> TfmMapObjectList::SelectedRows() const
{
    std::vector<int> rows;
    for (int r = 0; r < Model->rowCount(); ++r)
        if (!Model->Rows()[std::size_t(r)].Deleted && List->selectionModel()->isRowSelected(r)) rows.push_back(r);
    return rows;
}

// Ties each row to its store and slot, so that after a message or dialog the caller can ask
// whether it still stands for the same object. Plain row numbers would silently point at other
// objects after a refill.
std::vector<HeldRow> TfmMapObjectList::HoldRows(const std::vector<int>& rows) const
{
    const data::ObjectStore store =
        kind_ == MapObjectListKind::Features ? data::ObjectStore::MapFeatures : data::ObjectStore::MapComments;
    std::vector<HeldRow> held;
    for (int r : rows) held.emplace_back(Model->index(r, 0), store, Model->Rows()[std::size_t(r)].Slot);
    return held;
}

void TfmMapObjectList::bDeleteClick()
{
    // Held before the question is asked, because events go on being handled while it is open. With
    // nothing selected the method ends without a message.
    const std::vector<HeldRow> rows = HoldRows(SelectedRows());
    if (rows.empty() || !Ask(Texts(kind_).deleteQuestion)) return;
    // The list was filled anew for another map while the question was open.
    if (!rows.front().Current()) {
        // The old selection means nothing in the new list, so the user gets the no-selection
        // warning and nothing is deleted.
        platform::MessageDlg(core::ResourceString(Texts(kind_).noSelection), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    DeleteRows(rows);
}

// The Delete key deletes the focused row without a question.
void TfmMapObjectList::keyPressEvent(QKeyEvent* event)
{
    // Keys other than Delete keep the base dialog's handling.
    if (event->key() != Qt::Key_Delete) return core::ClosingDialog::keyPressEvent(event);
    const QModelIndex current = List->currentIndex();
    // Works on the current row alone, whatever else is selected. A row already marked as deleted
    // is passed over, so pressing the key again does not free its slot twice.
    if (current.isValid() && !Model->Rows()[std::size_t(current.row())].Deleted) DeleteRows(HoldRows({current.row()}));
}

// A "Fixed" feature's warning may outlast its map: the rows after it then name nothing.
void TfmMapObjectList::DeleteRows(const std::vector<HeldRow>& rows)
{
    for (const HeldRow& held : rows) {
        // The row is looked up again on each pass, since the warning below lets events run between
        // two rows.
        const int r = held.Row();
        if (r < 0) break;
        MapObjectListRow& row = Model->Rows()[std::size_t(r)];
        if (kind_ == MapObjectListKind::Features) {
            data::MapFeatures& f = data::MapFeatureTable[std::size_t(row.Slot)];
            // A fixed feature is skipped, not the rest: with three rows held and the second one
            // fixed, the first and third are still deleted.
            if (f.Locked == 1) {
                platform::MessageDlg(core::ResourceString("This is a \"Fixed\" Map Feature and cannot be deleted"),
                                     platform::MsgDlgType::Warning, platform::mbOK);
                continue;
            }
            // A zero position marks the slot as free; SlotPosition tests the same two fields when
            // the list is next filled.
            f.Lat = f.Lon = 0;
            data::FreeControl(f.Control);
            data::ObjectDeleted(data::ObjectStore::MapFeatures, row.Slot);
        } else {
            data::MapComments& c = data::MapCommentTable[std::size_t(row.Slot)];
            c.Lat = c.Lon = 0;
            data::FreeControl(c.Control);
            data::ObjectDeleted(data::ObjectStore::MapComments, row.Slot);
        }
        data::StoreOverview().RefreshOverview();
        data::StoreSimulator().SimGpsRefresh();
        data::UpdateMapFileButton(false);
        // The row is marked rather than removed, so the numbers of the rows still to be deleted do
        // not shift. From now on SelectedRows leaves it out.
        row.Deleted = true;
        changed_ = true;
        Model->RowChanged(r);
    }
    // The map is repainted once after the loop rather than for each object.
    data::StoreMapView().RepaintMap();
}

void TfmMapObjectList::bDeleteMapClick()
{
    // Yes only selects the rows; deleting them is a separate step with its own question.
    if (!Ask(Texts(kind_).offMapQuestion)) return;
    SelectRows(*List, [this](int r) {
        // Uses the map test stored when the row was last built, not a new one.
        const MapObjectListRow& row = Model->Rows()[std::size_t(r)];
        return !row.Deleted && !row.OnMap;
    });
}

void TfmMapObjectList::bPropertiesClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        platform::MessageDlg(core::ResourceString(Texts(kind_).noSelection), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    // With several rows selected, just the topmost is opened. The slot is read now, while the row
    // is known to be current.
    const int slot = Model->Rows()[std::size_t(rows.front())].Slot;
    const HeldRow held = HoldRows({rows.front()}).front();
    if (kind_ == MapObjectListKind::Features) {
        const data::MapFeatures& f = data::MapFeatureTable[std::size_t(slot)];
        // A fixed feature stands for its attachment and is not edited.
        if (f.Locked == 1) {
            OpenAttachment(f.AttachedFile);
            return;
        }
        TfmMfProperties dialog(this);
        dialog.Load(slot);
        dialog.exec();
    } else {
        TfmMcProperties dialog(this);
        dialog.Load(slot);
        dialog.exec();
    }
    // The list was filled anew (another map loaded) while the dialog was open.
    if (!held.Current()) return;
    changed_ = true;
    // An edit may have moved the object, so position and map test are worked out again. The row
    // number is asked for anew instead of reusing the one from before the dialog.
    RefreshRow(held.Row());
}

// The stored position (working datum) of the first selected row's object; false after the
// no-selection warning.
bool TfmMapObjectList::SelectedPosition(int& row, double& lat, double& lon) const
{
    // The outputs are set only when true is returned. The position is read from the table, because
    // the one in the row has been converted to the list datum and could be shifted against the
    // map.
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        platform::MessageDlg(core::ResourceString(Texts(kind_).noSelection), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return false;
    }
    row = rows.front();
    const int slot = Model->Rows()[std::size_t(row)].Slot;
    if (kind_ == MapObjectListKind::Features) {
        lat = data::MapFeatureTable[std::size_t(slot)].Lat, lon = data::MapFeatureTable[std::size_t(slot)].Lon;
    } else {
        lat = data::MapCommentTable[std::size_t(slot)].Lat, lon = data::MapCommentTable[std::size_t(slot)].Lon;
    }
    return true;
}

void TfmMapObjectList::bFindMapClick()
{
    int row = 0;
    double lat = 0, lon = 0;
    if (!SelectedPosition(row, lat, lon)) return;
    // When the hook reports false, the user is told that the function is not available.
    if (!windows::TheListHooks().FindMapFor(Texts(kind_).findMapKey, lat, lon)) core::ShowNotAvailable("Find Map");
}

void TfmMapObjectList::bPlotClick()
{
    int row = 0;
    double lat = 0, lon = 0;
    if (!SelectedPosition(row, lat, lon)) return;
    // An object off the map is refused before the plotted position is touched, so an earlier plot
    // stays.
    if (!Model->Rows()[std::size_t(row)].OnMap) {
        platform::MessageDlg(core::ResourceString(Texts(kind_).plotWarning), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    // Set before the map is centred or repainted, so that the redraw already shows the new
    // position.
    mapview::SetPlottedPosition(lat, lon);
    // A repaint is asked for only if the hook did not centre the map.
    if (!windows::TheListHooks().CentreMapOn(lat, lon)) data::StoreMapView().RepaintMap();
}

void TfmMapObjectList::RefreshRow(int r)
{
    MapObjectListRow& row = Model->Rows()[std::size_t(r)];
    // MakeRow returns a whole new row, which also clears Deleted, so this is meant for rows that
    // still have their object.
    row = MakeRow(kind_, row.Slot, Options);
    Model->RowChanged(r);
}

// Refills on each show event, so changes made while the window was hidden appear; no earlier
// selection is carried over.
void TfmMapObjectList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RefreshList(false);
}

void TfmMapObjectList::FormClose()
{
    // Reports the change once more on closing; this also covers edits from the property dialogs,
    // which set changed_ without calling UpdateMapFileButton here.
    if (changed_) data::UpdateMapFileButton(false);
}

}  // namespace windows
