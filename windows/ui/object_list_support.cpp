// What the object list windows share.
#include "windows/ui/object_list_support.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "data/object_stores.h"
#include "geodesy/datums.h"
#include "platform/ui/qt_text.h"

#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include <vector>

namespace windows {

namespace {
constexpr const char* kLoadedMapDatum = "Datum of Loaded Map";
}

void FillDatumCombo(core::TDpnComboBox& combo, const std::string& section)
{
    // Keeps the combo's signals quiet until the function returns, so filling it does not run
    // handlers meant for the user's choice.
    const QSignalBlocker quiet(&combo);
    combo.addItem(platform::ToQString(core::ResourceString(kLoadedMapDatum)));
    // The upper bound is included, so index 0 and index DatumCount both get an entry, DatumCount +
    // 1 names in all.
    for (int i = 0; i <= geodesy::DatumCount; ++i) combo.addItem(platform::ToQString(geodesy::DatumTable[i].Name));
    combo.SetText(platform::ToQString(core::ReadIniString(section, "Datum", core::ResourceString(kLoadedMapDatum))));
}

void ApplyDatumCombo(core::TDpnComboBox& combo, const std::string& section, ListOptions& options)
{
    // The options are brought up to date first, then the text is stored as it stands, even when it
    // names no known datum.
    ShowDatumCombo(combo, options);
    core::RememberSetting(section, "Datum", platform::FromQString(combo.currentText()));
}

void ShowDatumCombo(core::TDpnComboBox& combo, ListOptions& options)
{
    const std::string text = platform::FromQString(combo.currentText());
    const bool loaded = core::IsKeyword(text, kLoadedMapDatum);
    // Text that is neither the "loaded map" entry nor a known datum falls back to the source datum
    // of the loaded map, so ListDatum gets a value in every case.
    options.ListDatum =
        !loaded && geodesy::IsKnownDatum(text) ? geodesy::FindDatumIndex(text) : core::TheMapSession().SourceDatumIndex;
    combo.setToolTip(loaded ? platform::ToQString(geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name)
                            : QString());
}

void SelectRows(QTreeView& list, const std::function<bool(int row)>& chosen)
{
    QAbstractItemModel* model = list.model();
    // The rows are gathered into one selection and applied in a single step, so the rule sees the
    // old selection for every row. When the rule picks nothing, ClearAndSelect with an empty
    // selection clears the list.
    QItemSelection selection;
    const int last = model->columnCount() - 1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (chosen(r)) selection.select(model->index(r, 0), model->index(r, last));
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

ListPlace RememberListPlace(const QTreeView& list, int keyColumn, int keyLength)
{
    ListPlace place;
    const QAbstractItemModel* model = list.model();
    // An empty list gives an empty key, which RestoreListPlace takes as nothing to restore.
    if (model->rowCount() == 0) return place;
    // The first selected row in list order, else the top visible row.
    int row = -1;
    // Selection ranges come in no fixed row order, so the lowest top is searched for: ranges 7 to
    // 9 and 2 to 3 give row 2.
    for (const QItemSelectionRange& range : list.selectionModel()->selection())
        if (row < 0 || range.top() < row) row = range.top();
    place.selected = row >= 0;
    if (row < 0) row = list.indexAt(QPoint(0, 0)).row();
    if (row < 0) return place;
    // The default length of -1 makes left() return the whole text.
    place.key = model->index(row, keyColumn).data().toString().left(keyLength);
    return place;
}

void RestoreListPlace(QTreeView& list, const ListPlace& place, int keyColumn)
{
    if (place.key.isEmpty()) return;
    QAbstractItemModel* model = list.model();
    // The first row with the key wins when several rows share the same text; without a match the
    // view and selection stay as they are.
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, keyColumn).data().toString() == place.key) {
            list.scrollTo(model->index(r, 0));
            if (place.selected)
                list.selectionModel()->setCurrentIndex(model->index(r, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
}

ListFillCursor::ListFillCursor() { data::StoreStatus().SetBusyCursor(true); }
ListFillCursor::~ListFillCursor() { data::StoreStatus().SetBusyCursor(false); }

void InstallSelectionMenu(QWidget& owner, QToolButton& button, QTreeView& list)
{
    auto* menu = new QMenu(&owner);
    // The menu actions keep this bare pointer, so the list must live as long as the menu, which
    // belongs to the owner.
    QTreeView* view = &list;
    menu->addAction(QObject::tr("Select None"), &owner, [view] { SelectRows(*view, [](int) { return false; }); });
    menu->addAction(QObject::tr("Select All"), &owner, [view] { SelectRows(*view, [](int) { return true; }); });
    menu->addSeparator();
    menu->addAction(QObject::tr("Invert Selection"), &owner, [view] {
        // The old state of all rows is read before any is changed. With rows 0 and 2 of four
        // selected, rows 1 and 3 are selected afterwards.
        std::vector<bool> was(std::size_t(view->model()->rowCount()));
        for (std::size_t r = 0; r < was.size(); ++r) was[r] = view->selectionModel()->isRowSelected(int(r));
        SelectRows(*view, [&was](int r) { return !was[std::size_t(r)]; });
    });
    QToolButton* b = &button;
    QObject::connect(b, &QToolButton::clicked, &owner,
                     [b, menu] { menu->popup(b->mapToGlobal(QPoint(0, b->height()))); });
}

}  // namespace windows
