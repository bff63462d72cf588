// What the real start-up reads once from beside the program and keeps for the whole run,
// each met as the user meets it afterwards: the user's datums of "datums.dat" (a setting
// and the datum list naming one), an image plug-in's "*.imp" description (its extension
// in the image filter of the import) and the language file, which still serves windows,
// messages and the chosen distance unit after start-up has returned.
#include "app/ui/info_views.h"
#include "app/ui/main_form.h"
#include "core/globals.h"
#include "core/ui/box_label.h"
#include "core/ui/form_registry.h"
#include "geodesy/datums.h"
#include "navigation/ui/distance_display_window.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace {

class StartupRoutines : public testsupport::ProgramTest {
protected:
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary | std::ios::app) << text;
    }
    // The Datum List window as the Info menu opens it (modal): its caption and the names
    // and X shifts of its rows.
    std::pair<std::string, std::vector<std::string>> DatumListShown()
    {
        std::pair<std::string, std::vector<std::string>> shown;
        OnNext<app::TfmDatumList>([&shown](app::TfmDatumList& list) {
            shown.first = list.windowTitle().toStdString();
            for (int i = 0; i < list.DatumView->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = list.DatumView->topLevelItem(i);
                shown.second.push_back(row->text(1).toStdString() + " " + row->text(5).toStdString());
            }
            list.accept();
        });
        form->Item("DatumList1")->trigger();
        return shown;
    }
};

TEST_F(StartupRoutines, WhatStartUpReadsServesTheWholeRun)
{
    struct Case {
        const char* name;
        std::function<void()> beside;  // the files put beside the program before it starts
        std::function<void()> check;   // after start-up, as the user meets it
    };
    const Case cases[] = {
        {"the user's datums",
         [this] {
             Write("datums.dat", "Island Grid 1970,14,-87.4,-98,-121\r\n");
             Write("trovim.ini", "[Maps]\r\nBlank Map Datum=Island Grid 1970\r\n");
         },
         [this] {
             EXPECT_EQ(geodesy::FindDatumIndex("island grid 1970"), 121);
             EXPECT_EQ(geodesy::DatumCount, 121);
             EXPECT_EQ(core::TheMapSession().BlankMapDatumIndex, 121) << "the setting named it";
             const auto rows = DatumListShown().second;
             EXPECT_EQ(std::count(rows.begin(), rows.end(), "Island Grid 1970 -87"), 1);
         }},
        {"an image plug-in",
         [this] { Write("tga.imp", "; reads TGA pictures\r\nExtension, tga\r\nDLL, libtgareader.so\r\n"); },
         [this] {
             dialogs.filters.clear();
             form->Item("USGSDRGMaps1")->trigger();  // the file dialog is cancelled
             ASSERT_EQ(dialogs.filters.size(), 1u);
             EXPECT_NE(dialogs.filters[0].find("*.TGA;"), std::string::npos) << dialogs.filters[0];
         }},
        {"the language file",
         [this] {
             ASSERT_TRUE(QFile::copy(QStringLiteral(TROVIM_FIXTURES_DIR "/language/startup.esp"),
                                     QString::fromStdString(Path("trovim3952_R.esp"))));
             Write("trovim_esp.ini",
                   "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n[Maps]\r\nMap Distance=Millas\r\n");
         },
         [this] {
             EXPECT_EQ(DatumListShown().first, "Lista de Datums");
             dialogs.asked.clear();
             form->Item("SaveEvents1")->trigger();  // no map loaded
             ASSERT_FALSE(dialogs.asked.empty());
             EXPECT_EQ(dialogs.asked.back().text, "Hay que cargar un Mapa para esta Operacion");
             form->Button("bDistanceDisplay")->click();
             auto* display = core::GetForm<navigation::TfmDistanceDisplay>("fmDistanceDisplay");
             ASSERT_NE(display, nullptr);
             EXPECT_EQ(display->dDistance->GetLabelCaption().toStdString(), "Distancia mi");
             core::TheMapSession().SphericalDistances = true;
             display->ShowDistanceAndBearing(0, 0, 1, 0);  // 60 nautical miles along a meridian
             EXPECT_EQ(static_cast<const core::TBoxLabel*>(display->dDistance)->Caption().toStdString(), "69.047");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.beside);
        c.check();
    }
}

}  // namespace
