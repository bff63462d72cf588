// A map feature's symbol is named by its file's whole name: the map draws the bitmap of that
// name, and a saved map names it whole, so that after reopening the feature still shows it,
// not another symbol whose name begins the same and not the plain disc.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/object_items.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/symbol_picker_window.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Symbol {
    int slot;
    std::string file;
    QColor colour;
};

class FeatureSymbolNames : public testsupport::DemoMapTest {
protected:
    // The colour the map window shows inside the feature's control, the map scrolled to its
    // top left corner, where the features lie.
    QColor ShownOnMap(int slot)
    {
        pane->ScrollMapTo(0, 0);
        QCoreApplication::processEvents();
        auto* item = static_cast<mapview::ObjectItem*>(data::MapFeatureTable[std::size_t(slot)].Control);
        if (!item) return {};
        const mapview::PaneView v = pane->View();
        const QPoint at = item->Bounds().topLeft() + QPoint(6, 6) - QPoint(v.h, v.v);
        const QImage shown = form->ScrollBox1->viewport()->grab().toImage();
        EXPECT_TRUE(shown.rect().contains(at)) << at.x() << "," << at.y();
        return shown.pixelColor(at);
    }

    void OpenMap(const std::string& path)
    {
        dialogs.AcceptFile(path);
        ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        ASSERT_EQ(core::TheMapSession().MapFileName, path) << testing::PrintToString(dialogs.Texts());
    }
};

TEST_F(FeatureSymbolNames, ASymbolOfAnyNameLengthIsDrawnAndKeptThroughSaveAndReopen)
{
    const std::string folder = core::TheProgramFiles().ProgramFolder + "/symbols";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    // The first name's first 30 letters are the third's whole name; the second's first 30
    // name nothing; the last is padded in the file.
    const std::vector<Symbol> symbols{
        {11, "harbour_light_north_pier_A.bmp_large.bmp", QColor(255, 128, 0)},
        {12, "harbour_master_office_on_the_quay.bmp", QColor(0, 128, 128)},
        {13, "harbour_light_north_pier_A.bmp", QColor(128, 0, 128)},
        {14, "pier.bmp", QColor(128, 128, 0)},
    };
    for (const Symbol& s : symbols) {
        QImage bitmap(16, 16, QImage::Format_RGB32);
        bitmap.fill(s.colour);
        ASSERT_TRUE(bitmap.save(QString::fromStdString(folder + "/" + s.file), "BMP"));
    }
    for (const Symbol& s : symbols) {
        SCOPED_TRACE(s.file);
        data::MapFeatures& f = data::MapFeatureTable[std::size_t(s.slot)];
        f = data::ClearedMapFeature();
        f.Name = "F" + std::to_string(s.slot);
        f.Lat = DemoLat(150), f.Lon = DemoLon(60.0 * s.slot - 500);
        f.FillColor = 0x00FFFF;  // a yellow disc where no symbol is drawn
        pane->Objects().CreateMapFeatureControl(s.slot);
        ASSERT_NE(f.Control, nullptr);
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::MapFeature;
        hit.Control = f.Control;
        hit.Slot = s.slot;
        pane->Objects().SetPopupObject(hit);
        OnNext<windows::TfmMfProperties>([&s](windows::TfmMfProperties& dialog) {
            OnNext<windows::TfmSelectSymbol>([&s](windows::TfmSelectSymbol& picker) {
                const auto found = picker.ListView1->findItems(QString::fromStdString(s.file), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                picker.ListView1->setCurrentItem(found.front());
                picker.bSelect->click();
            });
            dialog.findChild<QPushButton*>("bSymbol")->click();
            dialog.findChild<QPushButton*>("bSave")->click();
        });
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        ASSERT_EQ(f.SymbolFile, s.file);
        EXPECT_EQ(ShownOnMap(s.slot), s.colour);
    }

    const std::string saved = Path("harbour.map");
    dialogs.AcceptFile(saved);
    ASSERT_TRUE(core::RunCommand("SaveMap1Click"));
    std::vector<std::string> featureLines;
    for (const std::string& line : testsupport::Lines(saved))
        if (line.starts_with("MF,")) featureLines.push_back(line);
    for (const Symbol& s : symbols) {
        SCOPED_TRACE(s.file);
        const auto line = std::find_if(featureLines.begin(), featureLines.end(), [&s](const std::string& l) {
            return core::GetCommaInt(l, 2, 0) == s.slot;
        });
        ASSERT_NE(line, featureLines.end());
        EXPECT_EQ(core::GetCommaField(*line, 9, ""), s.file);
        // The field keeps its width of 30 for a shorter name, as older maps hold it.
        EXPECT_EQ(core::GetCommaFieldRaw(*line, 9, "").size(), std::max<std::size_t>(s.file.size(), 30));
    }

    OpenMap(Path("demo/demo.map"));
    for (const Symbol& s : symbols) EXPECT_EQ(data::MapFeatureTable[std::size_t(s.slot)].Control, nullptr);
    OpenMap(saved);
    for (const Symbol& s : symbols) {
        SCOPED_TRACE(s.file);
        EXPECT_EQ(data::MapFeatureTable[std::size_t(s.slot)].SymbolFile, s.file);
        EXPECT_EQ(ShownOnMap(s.slot), s.colour);
    }
}

}  // namespace
