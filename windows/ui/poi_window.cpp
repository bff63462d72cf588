/*
 * Walks a base folder down through group, owner and set combo boxes, each choice filling the next,
 * and loads the chosen set's points, symbol and priority for editing. A new base folder, group,
 * owner or set, and closing, must first pass ConfirmDiscardPoiChanges, which empties point set 1;
 * when it is declined, the earlier choice is put back. Entry 0 of a filled combo is the "Choose"
 * line, so a real choice has an index above 0. The priorities list runs parallel to the set combo,
 * and the symbol fields hold what the next save hands over.
 */
#include "windows/ui/poi_window.h"

#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/ui/small_dialogs.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/save_prompts.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"
#include "ui_fmPOI.h"
#include "windows/ui/window_place.h"

#include <QCloseEvent>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>

#include <filesystem>

namespace windows {

namespace {

constexpr const char* kPoiSection = "VazoRadu";
constexpr const char* kSymbolChooser = "fmPoiSymbol";

QString ChooseEntry() { return QObject::tr("Choose") + QStringLiteral(" ...."); }

// An empty first part adds no separator: "" and "POIs" give "POIs", a relative path.
std::string Join(const std::string& a, const std::string& b) { return (std::filesystem::path(a) / b).string(); }

}  // namespace

TfmPOI::TfmPOI(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmPOI>())
{
    ui->setupUi(this);
    core::RestoreFormPlace(*this, kPoiSection, 100, 100);
    ClearSymbol();
    connect(ui->cVazoRaduPath, &QLineEdit::editingFinished, this, &TfmPOI::cVazoRaduPathChange);
    connect(ui->bVazoRaduPath, &QToolButton::clicked, this, [this] {
        std::string folder = platform::ShownPath(*ui->cVazoRaduPath);
        if (!platform::SelectFolder(platform::FromQString(tr("VazoRadu Folder")), folder)) return;
        platform::ShowPath(*ui->cVazoRaduPath, folder);
        // The line edit reports editingFinished for the user's own editing, not for text set from
        // code, so the slot is called here.
        cVazoRaduPathChange();
    });
    // The activated signal comes from a user's choice and not from setCurrentIndex. The slots can
    // therefore put an old index back without running again, and AddNewEntry has to call them
    // itself.
    connect(ui->cGroups, &QComboBox::activated, this, &TfmPOI::cGroupsChange);
    connect(ui->cOwners, &QComboBox::activated, this, &TfmPOI::cOwnersChange);
    connect(ui->cNames, &QComboBox::activated, this, &TfmPOI::cNamesChange);
    connect(ui->bSymbolChange, &QPushButton::clicked, this, &TfmPOI::bSymbolChangeClick);
    connect(ui->bChangePriority, &QPushButton::clicked, this, &TfmPOI::bChangePriorityClick);
    connect(ui->bNewGroup, &QPushButton::clicked, this, &TfmPOI::bNewGroupClick);
    connect(ui->bNewOwner, &QPushButton::clicked, this, &TfmPOI::bNewOwnerClick);
    connect(ui->bNewName, &QPushButton::clicked, this, &TfmPOI::bNewNameClick);
    connect(ui->bSave, &QPushButton::clicked, this, &TfmPOI::bSaveClick);
    connect(ui->bSort, &QPushButton::clicked, this, &TfmPOI::bSortClick);
    connect(ui->bHelp, &QPushButton::clicked, this, [] { ShowHelpPage("vazoradu.html"); });
    connect(ui->bClose, &QPushButton::clicked, this, &QWidget::close);
    platform::ShowPath(*ui->cVazoRaduPath, core::ReadIniString(kPoiSection, "VazoRadu Path", ""));
    // The base is set directly, not through cVazoRaduPathChange, so opening the manager neither
    // asks about unsaved points nor empties point set 1. It is read back from the field, so that
    // later comparisons use the same form of the path.
    base_ = platform::ShownPath(*ui->cVazoRaduPath);
    ShowGroups();
}

// Defined here because the unique_ptr needs the complete Ui::fmPOI type to delete it.
TfmPOI::~TfmPOI() = default;

// An empty combo has index -1 and counts as not chosen, just like the "Choose" entry at 0.
bool TfmPOI::Chosen(const QComboBox* box) const { return box->currentIndex() > 0; }

std::string TfmPOI::OwnerFolder() const
{
    return Join(Join(Join(base_, "POIs"), platform::CurrentPath(*ui->cGroups)),
                platform::CurrentPath(*ui->cOwners));
}

void TfmPOI::ClearSymbol()
{
    // The file names go together with the pixels, so a save after this does not pass on the symbol
    // of the set shown before.
    symbolBitmap_.clear(), symbolNic_.clear();
    symbol_ = {};
    QPixmap white(13, 13);
    white.fill(Qt::white);
    ui->cSymbol->setPixmap(white);
}

void TfmPOI::LoadSymbol(const std::string& bitmapPath)
{
    QImage image(platform::PathToQString(bitmapPath));
    // An unreadable image leaves the pixels and the picture as they were. In cNamesChange that is
    // the white square, since the discard step has just cleared the symbol.
    if (image.isNull()) return;
    // Scaling here ignores the aspect ratio, so the image fills all 13 by 13 pixels that the loop
    // reads.
    image = image.scaled(13, 13).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const QRgb p = image.pixel(x, y);
            // Stored row by row with red in the lowest byte: the pixel at x 2, y 1 goes to index
            // 15, and pure red is 0x0000FF.
            symbol_.Pixels[std::size_t(y * 13 + x)] = std::uint32_t(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
        }
    ui->cSymbol->setPixmap(QPixmap::fromImage(image));
}

bool TfmPOI::ConfirmDiscardPoiChanges()
{
    if (!core::TheMapSession().PointsSaved) {
        if (setStarted_) {
            const auto answer = platform::MessageDlg(
                core::ResourceString("The Points Loaded have changes which have not been Saved") + "\n\n" +
                    core::ResourceString("Are you sure you want to Discard the Changes?"),
                platform::MsgDlgType::Warning, platform::mbYesNo);
            if (answer != platform::ModalResult::Yes) return false;
            // The user gave the changes up, so the points count as saved from here on.
            data::SetPointFileSaved(true);
        } else {
            // Points edited before the manager opened belong to a point file: offered for
            // saving there, as every other drop of point set 1 does.
            data::ConfirmSavePointFile();
            // The outcome is read from the flag: points still unsaved after the prompt stop the
            // caller, and nothing has been emptied yet.
            if (!core::TheMapSession().PointsSaved) return false;
        }
    }
    // Reached also when there was nothing unsaved, so a true result means that point set 1 is now
    // empty. Callers have to load new points after this call, not before it.
    data::ClearPointSet(1, false);
    setStarted_ = true;
    ui->cPriority->setText(QStringLiteral("01"));
    ClearSymbol();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
    return true;
}

void TfmPOI::cVazoRaduPathChange()
{
    const std::string folder = platform::ShownPath(*ui->cVazoRaduPath);
    if (folder == base_) return;  // the field left unchanged: nothing was chosen
    if (!ConfirmDiscardPoiChanges()) {
        // The field already shows the new folder, so the one still in use is written back.
        platform::ShowPath(*ui->cVazoRaduPath, base_);
        return;
    }
    // Changed only after the discard was agreed, since OwnerFolder and the group list are both
    // built from it.
    base_ = folder;
    core::RememberSetting(kPoiSection, "VazoRadu Path", base_);
    ShowGroups();
}

void TfmPOI::ShowGroups()
{
    ui->cPriority->clear();
    ui->cOwners->clear();
    ui->cNames->clear();
    ui->cGroups->clear();
    ui->cGroups->addItem(ChooseEntry());
    for (const std::string& g : data::PoiSubfolders(Join(base_, "POIs"))) platform::AddPathItem(*ui->cGroups, g);
    ui->cGroups->setCurrentIndex(0);
    // Matches the cleared combos; a declined change would otherwise restore an index from the
    // previous folder.
    shownGroup_ = shownOwner_ = shownName_ = 0;
}

void TfmPOI::cGroupsChange()
{
    if (!ConfirmDiscardPoiChanges()) {
        // The combo already stands on the new entry when this slot runs, so the last accepted one
        // is restored.
        ui->cGroups->setCurrentIndex(shownGroup_);
        return;
    }
    shownGroup_ = ui->cGroups->currentIndex();
    ui->cOwners->clear();
    ui->cNames->clear();
    shownOwner_ = shownName_ = 0;
    // With "Choose" picked, the owner and set lists stay empty.
    if (!Chosen(ui->cGroups)) return;
    ui->cOwners->addItem(ChooseEntry());
    const std::string group = Join(Join(base_, "POIs"), platform::CurrentPath(*ui->cGroups));
    for (const std::string& o : data::PoiSubfolders(group)) platform::AddPathItem(*ui->cOwners, o);
    ui->cPriority->clear();
    ui->cOwners->setCurrentIndex(0);
}

void TfmPOI::cOwnersChange()
{
    if (!ConfirmDiscardPoiChanges()) {
        ui->cOwners->setCurrentIndex(shownOwner_);
        return;
    }
    shownOwner_ = ui->cOwners->currentIndex();
    ui->cNames->clear();
    shownName_ = 0;
    // The first element stands for the "Choose" entry, so that a combo index can be used directly:
    // the first set found is at index 1 in both.
    priorities_.assign(1, 1);
    if (!Chosen(ui->cGroups) || !Chosen(ui->cOwners)) return;
    ui->cNames->addItem(ChooseEntry());
    for (const data::PoiSetEntry& s : data::PoiSetsIn(OwnerFolder())) {
        platform::AddPathItem(*ui->cNames, s.Name);
        priorities_.push_back(s.Priority);
    }
    ui->cNames->setCurrentIndex(0);
    data::StoreMapView().RepaintMap();
}

void TfmPOI::cNamesChange()
{
    if (!ConfirmDiscardPoiChanges()) {
        ui->cNames->setCurrentIndex(shownName_);
        return;
    }
    shownName_ = ui->cNames->currentIndex();
    // Going back to "Choose" ends here with an empty point set, emptied by the discard step above.
    if (!Chosen(ui->cGroups) || !Chosen(ui->cOwners) || !Chosen(ui->cNames)) return;
    const std::size_t index = std::size_t(ui->cNames->currentIndex());
    // An index beyond the list falls back to priority 1.
    const int priority = index < priorities_.size() ? priorities_[index] : 1;
    ui->cPriority->setText(QString::number(priority));
    // The set's files share one stem, the priority text followed by the set name, so a wrong
    // priority here would miss the files altogether.
    const std::string stem = Join(OwnerFolder(), data::GetPriorityText(std::to_string(priority)) +
                                                     platform::CurrentPath(*ui->cNames));
    // A name just added has no shapefile yet; the point set then stays empty and ready for new
    // points.
    if (core::FileExists(stem + ".shp")) data::OpenPoiShapefile(stem + ".shp");
    const platform::ProfileDocument stb = platform::ProfileDocument::Load(stem + ".stb");
    symbolBitmap_ = stb.ReadString("main", "icon", "");
    symbolNic_ = stb.ReadString("main", "nexusicon", "");
    // The icon name is taken relative to the owner's folder. Without one, the white square from
    // the discard step remains.
    if (!symbolBitmap_.empty()) LoadSymbol(Join(OwnerFolder(), symbolBitmap_));
    // Freshly loaded points count as saved, so moving straight on to another set does not ask.
    data::SetPointFileSaved(true);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
}

void TfmPOI::bSymbolChangeClick()
{
    // Made at the first change of symbol, not while the manager itself is made and placed;
    // then shown for each change until the manager closes.
    auto* chooser = core::GetForm<core::TfmPoiSymbol>(kSymbolChooser);
    if (!chooser) return;
    chooser->exec();
    // Without a selected name, the present symbol is kept.
    if (chooser->SelectedName.empty()) return;
    // A name with its folder: "Save" copies the bitmap and writes the ".nic" under the set's name.
    symbolBitmap_ = Join(core::PoiSymbolFolder(), chooser->SelectedName);
    // Everything from the last dot is replaced: "flag.bmp" becomes "flag.nic".
    symbolNic_ = symbolBitmap_.substr(0, symbolBitmap_.rfind('.')) + ".nic";
    LoadSymbol(symbolBitmap_);
}

void TfmPOI::bChangePriorityClick()
{
    if (!Chosen(ui->cGroups) || !Chosen(ui->cNames)) return;
    const std::string shown = core::TrimBlanks(platform::FromQString(ui->cPriority->text()));
    // An empty field counts as priority 1, the same default as for a set without a known priority.
    const std::string current = shown.empty() ? "1" : shown;
    auto* dialog = core::GetForm<core::TfmChangePriority>("fmChangePriority");
    if (!dialog) return;
    dialog->cPriority->setValue(core::StrToIntDef(current, 1));
    dialog->exec();
    const int priority = dialog->NewPriority;
    // A result of 0, or the priority the set already has, leaves the files untouched.
    if (priority == 0 || priority == core::StrToIntDef(current, 1)) return;
    const std::string name = platform::CurrentPath(*ui->cNames), wanted = std::to_string(priority);
    // The set shows the priority its files are under: after a failed rename they are back
    // under the old one, unless its ".shp" could not be put back.
    if (!data::ChangePoiPriority(OwnerFolder(), name, current, wanted, symbolBitmap_, symbolNic_) &&
        !core::FileExists(Join(OwnerFolder(), data::GetPriorityText(wanted) + name + ".shp")))
        return;
    const std::size_t index = std::size_t(ui->cNames->currentIndex());
    // Choosing the set again builds its file stem from this list, so the old value would point at
    // names that no longer exist.
    if (index < priorities_.size()) priorities_[index] = priority;
    ui->cPriority->setText(QString::number(priority));
}

void TfmPOI::AddNewEntry(QComboBox* box, const char* caption, const char* label, const char* added)
{
    auto* dialog = core::GetForm<core::TfmGetString>("fmGetString");
    if (!dialog) return;
    dialog->setWindowTitle(platform::ToQString(core::ResourceString(caption)));
    dialog->cString->SetLabelCaption(platform::ToQString(core::ResourceString(label)));
    dialog->exec();
    // Blanks are trimmed before the cut, so they do not use up the ten characters: "  Restaurants"
    // becomes "Restaurant".
    const std::string text = core::Truncated(core::TrimBlanks(platform::FromQString(dialog->cString->text())), 10);
    if (text.empty()) return;
    // The text becomes part of a path, so a refused name is reported and never reaches the list.
    if (!data::IsSafePoiName(text)) {
        platform::ShowMessage(data::PoiNameRefusedText(text));
        return;
    }
    // An empty combo first gets its "Choose" entry. Without it the new entry would have index 0,
    // which Chosen takes as no choice.
    if (box->count() == 0) box->addItem(ChooseEntry());
    box->addItem(platform::ToQString(text));
    box->setCurrentIndex(box->count() - 1);
    // Selecting from code does not run the combo's slot, so the matching one is called to fill the
    // lists that depend on the entry.
    if (box == ui->cGroups) cGroupsChange();
    else if (box == ui->cOwners) cOwnersChange();
    else {
        // The new set gets priority 1 before cNamesChange looks it up by index.
        priorities_.resize(std::size_t(box->count()), 1);
        cNamesChange();
    }
    platform::ShowMessage(core::ResourceString(added));
}

void TfmPOI::bNewGroupClick() { AddNewEntry(ui->cGroups, "Enter Group", "Group", "New Group has been added"); }
void TfmPOI::bNewOwnerClick() { AddNewEntry(ui->cOwners, "Enter Owner", "Owner", "New Owner has been added"); }
void TfmPOI::bNewNameClick() { AddNewEntry(ui->cNames, "Enter Name", "Name", "New Name has been added"); }

void TfmPOI::bSaveClick()
{
    if (!Chosen(ui->cGroups) || !Chosen(ui->cNames)) return;
    data::PoiSaveRequest request;
    request.Base = base_;
    request.Group = platform::CurrentPath(*ui->cGroups);
    request.Owner = platform::CurrentPath(*ui->cOwners);
    request.Name = platform::CurrentPath(*ui->cNames);
    request.Priority = platform::FromQString(ui->cPriority->text());
    request.SymbolBitmap = symbolBitmap_;
    request.SymbolNic = symbolNic_;
    request.Symbol = symbol_;
    if (!data::SavePoiSet(request)) return;
    // The save works on the request, so its symbol names are taken back for the next save or
    // priority change. A failed save leaves the fields alone.
    symbolBitmap_ = request.SymbolBitmap;
    symbolNic_ = request.SymbolNic;
}

void TfmPOI::bSortClick()
{
    data::SortPointSet();
    data::StoreMapView().RedrawMapObjects();
}

void TfmPOI::closeEvent(QCloseEvent* event)
{
    if (!ConfirmDiscardPoiChanges()) {
        event->ignore();
        return;
    }
    // The chooser lasts as long as one opening of the manager; bSymbolChangeClick asks for it
    // again when it is next needed.
    delete core::FindForm(kSymbolChooser);
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kPoiSection);
}

}  // namespace windows
