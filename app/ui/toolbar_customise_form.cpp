// The tool bar customisation window.
#include "app/ui/toolbar_customise_form.h"

#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/string_helpers.h"
#include "app/ui/tool_bars.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace app {

namespace {
// Runs the window that edits the user tool bar. A core::ToolbarLists holds both button lists,
// their chosen rows and the bar's place and look, and the widgets show what it holds. The
// constructor reads it from the settings file and fills the widgets. The four edit buttons copy
// the chosen rows into Lists, let Lists change itself and rebuild both list widgets from it. The
// position box and the two check boxes are not followed while the window is open: FormClose reads
// them and writes everything back.
QString ToolbarCustomiseText(const std::string& s) { return platform::ToQString(core::ResourceString(s)); }
}  // namespace

TfmCustToolbar::TfmCustToolbar(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmCustToolbar");
    setWindowTitle(ToolbarCustomiseText("Customize Toolbar"));
    auto* grid = new QGridLayout(this);
    avList = new QListWidget(this);
    avList->setObjectName("avList");
    curList = new QListWidget(this);
    curList->setObjectName("curList");
    // Both lists draw their items small, on white, and the chosen one white on navy, focused or not.
    for (QListWidget* list : {avList, curList}) {
        QFont small = list->font();
        small.setPointSize(8);
        small.setBold(false);
        list->setFont(small);
        QPalette colours = list->palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
        colours.setColor(QPalette::HighlightedText, Qt::white);
        list->setPalette(colours);
    }
    grid->addWidget(new QLabel(ToolbarCustomiseText("Available toolbar buttons"), this), 0, 0);
    grid->addWidget(new QLabel(ToolbarCustomiseText("Current toolbar buttons"), this), 0, 2);
    // Six rows high, to match the six buttons that stand between the lists in rows 1 to 6.
    grid->addWidget(avList, 1, 0, 6, 1);
    grid->addWidget(curList, 1, 2, 6, 1);
    // Makes one button of the middle column. Only the caption goes through the resource lookup, so
    // the object name stays the same whatever the language.
    auto button = [this, grid](const char* name, const char* caption, int row, auto handler) {
        auto* b = new QPushButton(ToolbarCustomiseText(caption), this);
        b->setObjectName(name);
        grid->addWidget(b, row, 1);
        connect(b, &QPushButton::clicked, this, handler);
    };
    button("bAdd", "Add ->", 1, [this] { bAddClick(); });
    button("bRemove", "<- Remove", 2, [this] { bRemoveClick(); });
    button("bUp", "Move Up", 3, [this] { bUpClick(); });
    button("bDown", "Move Down", 4, [this] { bDownClick(); });
    // Nothing is saved here: the writing is left to FormClose.
    button("bClose", "Close", 5, [this] { accept(); });
    button("bHelp", "Help", 6, [] {
        core::ShowHelpTopic("h", "user_toolbar.html", "", true);
    });
    cTbPosition = new QComboBox(this);
    cTbPosition->setObjectName("cTbPosition");
    // Items are added in table order, so a row of the box is also an index into UserToolbarPlaces.
    // The preselection below and FormClose both rely on that.
    for (const core::UserToolbarPlace& place : core::UserToolbarPlaces)
        cTbPosition->addItem(ToolbarCustomiseText(place.ListText));
    cTbFlow = new QCheckBox(ToolbarCustomiseText("Flow Buttons") + " " + ToolbarCustomiseText("to 2 lines"), this);
    cTbFlow->setObjectName("cTbFlow");
    cTbFlat = new QCheckBox(ToolbarCustomiseText("Flat Buttons"), this);
    cTbFlat->setObjectName("cTbFlat");
    grid->addWidget(new QLabel(ToolbarCustomiseText("Position"), this), 7, 0);
    grid->addWidget(cTbPosition, 7, 1);
    grid->addWidget(cTbFlow, 8, 0);
    grid->addWidget(cTbFlat, 8, 1);
    // The Finnish captions of the two boxes (the note "to 2 lines" included) are long.
    if (core::TheProgramFiles().LanguageCode == "FIN")
        for (QWidget* box : {static_cast<QWidget*>(cTbFlow), static_cast<QWidget*>(cTbFlat)}) {
            QFont narrow = box->font();
            narrow.setFamily("Arial Narrow");
            box->setFont(narrow);
        }

    platform::ProfileDocument ini;
    platform::ProfileDocument::TryLoad(core::SettingsFilePath(), ini);
    // Must come before the widgets are set, as they take their state from Lists.
    Lists.Read(ini);
    // Row 0 stands in when the stored keyword matches no place.
    int index = 0;
    for (int i = 0; i < cTbPosition->count(); ++i)
        if (core::UserToolbarPlaces[i].Keyword == Lists.Position) index = i;
    cTbPosition->setCurrentIndex(index);
    cTbFlow->setChecked(Lists.Flow);
    cTbFlat->setChecked(Lists.Flat);
    ShowLists();
}

// Clearing a list widget drops its selection, so the chosen rows are set again from the indices
// kept in Lists.
void TfmCustToolbar::ShowLists()
{
    auto fill = [](QListWidget* list, const std::vector<int>& entries, int selected) {
        list->clear();
        for (int entry : entries) {
            // An entry is an index into KeyCommandTable, not a row of the list.
            const core::TKeyCommandRec& rec = core::KeyCommandTable[entry];
            // Passing the list as parent appends the item and makes the list its owner, so the
            // next clear() deletes it.
            auto* item = new QListWidgetItem(GlyphIcon(rec.ImageList, rec.Glyph),
                                             platform::ToQString(core::ToolbarLists::DisplayText(entry)), list);
            item->setData(Qt::UserRole, entry);
        }
        list->setCurrentRow(selected);
    };
    fill(avList, Lists.Available, Lists.AvailableIndex);
    fill(curList, Lists.Current, Lists.CurrentIndex);
}

// The user's choice in the widgets reaches Lists only here, so this has to run before Lists
// changes. With nothing chosen, currentRow() gives -1, which is passed on as it is.
void TfmCustToolbar::TakeSelection()
{
    Lists.AvailableIndex = avList->currentRow();
    Lists.CurrentIndex = curList->currentRow();
}

// Without the first step Add would work on the rows of the last rebuild, and without the last one
// the widgets would show the old lists. The other three edit handlers keep the same order.
void TfmCustToolbar::bAddClick()
{
    TakeSelection();
    Lists.Add();
    ShowLists();
}

void TfmCustToolbar::bRemoveClick()
{
    TakeSelection();
    Lists.Remove();
    ShowLists();
}

void TfmCustToolbar::bUpClick()
{
    TakeSelection();
    Lists.Up();
    ShowLists();
}

void TfmCustToolbar::bDownClick()
{
    TakeSelection();
    Lists.Down();
    ShowLists();
}

void TfmCustToolbar::FormClose()
{
    // With no row chosen currentIndex() is -1; max makes that 0, so the table is not read before
    // its start.
    Lists.Position = core::UserToolbarPlaces[std::max(cTbPosition->currentIndex(), 0)].Keyword;
    Lists.Flow = cTbFlow->isChecked();
    Lists.Flat = cTbFlat->isChecked();
    try {
        platform::ProfileDocument ini;
        // Loaded afresh, not kept from the constructor, so that settings stored while the window
        // was open are in the document that Save writes back.
        platform::ProfileDocument::TryLoad(core::SettingsFilePath(), ini);
        Lists.Write(ini);
        ini.Save(core::SettingsFilePath());
    } catch (const std::exception&) {
        // Errors while writing are ignored: the bar is rebuilt from what is stored.
    }
}

}  // namespace app
