// A map the NZT tile import writes, checked from the main window: "Check Calibration of Map"
// shows its projection in the panel's box, and so does a map an older import wrote with the
// name spelled in another case.
#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

using NztMapCalibration = testsupport::ProgramTest;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(NztMapCalibration, CheckCalibrationShowsTheNewZealandGrid)
{
    // One tile of the top part of the South Island sheet.
    const fs::path source = Path("NZ260"), maps = Path("maps");
    fs::create_directories(source / "092000");
    QImage tile(500, 500, QImage::Format_RGB32);
    tile.fill(Qt::gray);
    ASSERT_TRUE(tile.save(QString::fromStdString((source / "092000" / "60000.jpg").string()), "JPG"));
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    OnNext<mapmaking::TfmMapSetImport>([&](mapmaking::TfmMapSetImport& window) {
        window.QVpath->SetText(source.string());
        window.MapPath->SetText(maps.string());
        window.bImport->click();
        window.bClose->click();
    });
    form->Item("TrovimapperNZTMapFiles1")->trigger();
    const fs::path map = maps / "NZ260 Sth Island (top).map";
    ASSERT_TRUE(fs::exists(map));
    const std::string written = ReadText(map);

    // As this import writes it, and as an older one did.
    for (const char* stored : {"(NZG) New Zealand Grid", "(NZG) New Zealand grid", "(nzg) NEW ZEALAND GRID"}) {
        SCOPED_TRACE(stored);
        std::string text = written;
        const std::size_t at = text.find("(NZG) New Zealand Grid");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string("(NZG) New Zealand Grid").size(), stored);
        std::ofstream(map, std::ios::binary | std::ios::trunc) << text;

        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::No};  // no overview image of the tiles now
        dialogs.AcceptFile(map.string());
        form->Item("LoadMap")->trigger();
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, map.string());
        form->Item("CheckCalibration1")->trigger();
        mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->xcbMapProjection->currentText().toStdString(), "(NZG) New Zealand Grid");
        EXPECT_EQ(panel->xcbMapProjection->currentIndex(), 6);
        EXPECT_EQ(mapmaking::CalibrationMode().CalPanel.Projection, "(NZG) New Zealand Grid");
        panel->bCalibrateCancel->click();
    }
}

}  // namespace
