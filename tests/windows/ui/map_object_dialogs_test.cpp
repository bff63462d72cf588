// The map feature and map comment dialogs: filled from the record, written back only on
// Save, the comment's defaults kept in the settings.
#include "windows/ui/map_object_dialogs.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "data/object_tables.h"
#include "mapview/ui/object_items.h"
#include "platform/scripted_dialogs.h"
#include "ui_fmMcProperties.h"
#include "ui_fmMfProperties.h"
#include "windows/ui/symbol_picker_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace windows {
namespace {

class MapObjectDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        data::MapFeatures& f = data::MapFeatureTable[5];
        f.Lat = 50, f.Lon = 10, f.Name = " MILL ", f.Comment = "Old\r\nmill", f.AttachedFile = "mill.jpg";
        data::MapComments& c = data::MapCommentTable[7];
        c.Lat = 50, c.Lon = 10, c.Text = "Map Comment 7", c.Width = 98, c.Height = 20, c.FontSize = 8;
    }
    void TearDown() override
    {
        data::MapFeatureTable[5] = data::ClearedMapFeature();
        data::MapCommentTable[7] = data::MapComments{};
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapObjectDialogsTest, AFeatureIsWrittenOnlyOnSave)
{
    TfmMfProperties dialog;
    dialog.Load(5);
    EXPECT_EQ(dialog.ui->Name->text(), "MILL");
    EXPECT_FALSE(dialog.ui->WpName->isEnabled());
    dialog.ui->Name->setText("WATER MILL");
    dialog.ui->cbWaypoint->setChecked(true);
    dialog.ui->WpName->setText("WATERMILL12345678");
    EXPECT_EQ(data::MapFeatureTable[5].Name, " MILL ");
    dialog.bSaveClick();
    const data::MapFeatures& f = data::MapFeatureTable[5];
    EXPECT_EQ(f.Name, "WATER MILL");
    EXPECT_EQ(f.CreateWaypoint, 1);
    EXPECT_EQ(f.WaypointName, "WATERMILL12345");  // 14 characters
    EXPECT_EQ(f.AttachedFile, "mill.jpg");
    EXPECT_DOUBLE_EQ(f.Lat, 50);
}

TEST(AttachmentPictureSize, FitsThePanelLessTwoPixelsEachSide)
{
    const QSize panel(204, 124);  // room for 200 x 120
    const struct {
        QSize picture, shown;
    } cases[] = {
        {{50, 30}, {50, 30}},      // smaller: its own size
        {{200, 120}, {200, 120}},  // exactly the room
        {{400, 100}, {200, 50}},   // wider than high: the room's width, height 200 / 4
        {{201, 10}, {200, 10}},    // 200 / 20.1 = 9.95
        {{100, 400}, {30, 120}},   // higher: the room's height, width 0.25 x 120
        {{300, 300}, {120, 120}},  // square counts as higher
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentPictureSize(c.picture, panel), c.shown) << c.picture.width();
}

// The attachment's browse button offers the kinds of file a feature opens.
TEST_F(MapObjectDialogsTest, TheAttachmentBrowseOffersTheFeatureFileKinds)
{
    TfmMfProperties dialog;
    dialog.Load(5);
    dialog.ui->PictureName->BrowseButton->trigger();
    ASSERT_EQ(dialogs.filters.size(), 1u);
    EXPECT_EQ(dialogs.filters.back(), "All files (*.*)|*.*|Html Files (*.htm;*.html)|*.htm;*.html|"
                                      "Image Files (*.bmp,*.jpg)|*.bmp;*.jpg|"
                                      "Image Files (*.gif,*.bmp,*.jpg,*.tif,*.png)|*.gif;*.bmp;*.jpg;*.tif;*.png|"
                                      "Doc Files (*.doc)|*.doc|Text Files (*.txt)|*.txt");
    EXPECT_EQ(dialog.ui->PictureName->text(), "mill.jpg");  // cancelled: the name stays
}

TEST_F(MapObjectDialogsTest, AttachedPicturesShowInThePanel)
{
    const QString bmp = dir.filePath("wide.bmp"), jpg = dir.filePath("small.jpg");
    QImage wide(2000, 500, QImage::Format_RGB32);  // wider than any panel
    wide.fill(QColor(200, 0, 0));
    ASSERT_TRUE(wide.save(bmp, "BMP"));
    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(QColor(0, 0, 200));
    ASSERT_TRUE(small.save(jpg, "JPG"));
    data::MapFeatureTable[5].AttachedFile = "\"" + bmp.toStdString() + "\"";

    TfmMfProperties dialog;
    std::vector<std::string> opened;
    TfmMfProperties::OpenAttachment = [&](const std::string& stored) { opened.push_back(stored); };
    dialog.Load(5);
    dialog.show();
    QLabel* image = dialog.ui->Image1;
    QGroupBox* panel = dialog.ui->Panel1;
    ASSERT_FALSE(image->pixmap().isNull());
    const int w = panel->width() - 4;
    EXPECT_EQ(image->pixmap().size(), QSize(w, int(std::lround(w / 4.0))));
    const QColor centre = image->pixmap().toImage().pixelColor(w / 2, w / 8);
    EXPECT_NEAR(centre.red(), 200, 8);
    EXPECT_NEAR(centre.blue(), 0, 8);
    EXPECT_TRUE(dialog.ui->bShow->isHidden());
    EXPECT_EQ(panel->title(), "Picture");
    EXPECT_FALSE(image->toolTip().isEmpty());
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), image->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &click);
    EXPECT_EQ(opened, std::vector<std::string>{"\"" + bmp.toStdString() + "\""});

    // Typing another name refreshes the panel.
    dialog.ui->PictureName->setText(jpg);
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(30, 20));  // fits: kept at its size
    const QColor blue = image->pixmap().toImage().pixelColor(15, 10);
    EXPECT_NEAR(blue.blue(), 200, 24);
    EXPECT_NEAR(blue.red(), 0, 24);

    dialog.ui->PictureName->setText(dir.filePath("gone.JPG"));
    EXPECT_EQ(panel->title(), "Picture not found");
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(dialog.ui->bShow->isHidden());

    dialog.ui->PictureName->setText("notes.txt");
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_EQ(panel->title(), "Picture");
    EXPECT_FALSE(dialog.ui->bShow->isHidden());
    EXPECT_TRUE(dialog.ui->bShow->isEnabled());
    EXPECT_TRUE(image->toolTip().isEmpty());

    dialog.ui->bRemoveFile->click();
    EXPECT_FALSE(dialog.ui->bShow->isEnabled());
    EXPECT_TRUE(dialogs.Texts().empty());
}

// "Symbol ..." picks a bitmap of the program's symbols folder and shows its preview; Cancel
// in the picker keeps the symbol, Clear Symbol removes it.
TEST_F(MapObjectDialogsTest, TheSymbolComesFromThePicker)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("symbols"));
    QImage flag(12, 10, QImage::Format_RGB32);
    flag.fill(QColor(0, 0, 255));
    ASSERT_TRUE(flag.save(dir.filePath("symbols/flag.bmp"), "BMP"));
    auto pickFlag = [](bool select) {
        QTimer::singleShot(0, [select] {
            auto* picker = dynamic_cast<windows::TfmSelectSymbol*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            ASSERT_EQ(picker->ListView1->count(), 1);
            picker->ListView1->setCurrentRow(0);
            (select ? picker->bSelect : picker->bCancel)->click();
        });
    };

    TfmMfProperties dialog;
    dialog.Load(5);
    EXPECT_EQ(dialog.ui->Image2->pixmap().size(), QSize(1, 1));  // no symbol: one button-face pixel
    pickFlag(true);
    dialog.ui->bSymbol->click();
    ASSERT_FALSE(dialog.ui->Image2->pixmap().isNull());
    EXPECT_EQ(dialog.ui->Image2->pixmap().toImage().pixelColor(5, 5), QColor(0, 0, 255));
    pickFlag(false);
    dialog.ui->bSymbol->click();
    EXPECT_FALSE(dialog.ui->Image2->pixmap().isNull());
    dialog.bSaveClick();
    EXPECT_EQ(data::MapFeatureTable[5].SymbolFile, "flag.bmp");

    TfmMfProperties again;
    again.Load(5);
    EXPECT_FALSE(again.ui->Image2->pixmap().isNull());
    again.ui->bClearSymbol->click();
    EXPECT_EQ(again.ui->Image2->pixmap().size(), QSize(1, 1));
    again.bSaveClick();
    EXPECT_EQ(data::MapFeatureTable[5].SymbolFile, "");
    EXPECT_TRUE(dialogs.Texts().empty());
}

// A feature's symbol name is kept as a map file's text holds a path: in the code page where
// its letters have bytes and read back the same, else in UTF-8. A name stored in the code page
// (as the Windows program writes it) finds the file of its letters too, also where its bytes
// would read as other UTF-8 letters; in the preview and on the map.
TEST_F(MapObjectDialogsTest, SymbolNamesBeyondAsciiFindTheirFiles)
{
    QImage flag(12, 10, QImage::Format_RGB32);
    flag.fill(QColor(0, 0, 255));
    struct Case {
        const char* file;    // UTF-8, as the disk has it
        const char* stored;  // in a map written by the Windows program
        const char* picked;  // kept when the file is picked
    };
    const Case cases[] = {
        {"Caf\xC3\xA9 \xE2\x80\x99.bmp", "Caf\xE9 \x92.bmp", "Caf\xE9 \x92.bmp"},
        // C9 96 is UTF-8 for U+0256 as well: picked, the name stays in UTF-8.
        {"CAF\xC3\x89\xE2\x80\x93" "1.bmp", "CAF\xC9\x96" "1.bmp", "CAF\xC3\x89\xE2\x80\x93" "1.bmp"},
        {"\xD0\x81\xD0\xB6.bmp", "\xD0\x81\xD0\xB6.bmp", "\xD0\x81\xD0\xB6.bmp"},
    };
    const auto preview = [](const TfmMfProperties& dialog) {
        return dialog.ui->Image2->pixmap().isNull() ? QColor() : dialog.ui->Image2->pixmap().toImage().pixelColor(5, 5);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QDir(dir.filePath("symbols")).removeRecursively();
        ASSERT_TRUE(QDir(dir.path()).mkpath("symbols"));
        ASSERT_TRUE(flag.save(dir.filePath("symbols/" + QString::fromUtf8(c.file)), "BMP"));
        EXPECT_FALSE(mapview::LoadFeatureSymbol(c.stored).isNull());
        data::MapFeatureTable[5].SymbolFile = c.stored;
        TfmMfProperties stored;
        stored.Load(5);
        EXPECT_EQ(preview(stored), QColor(0, 0, 255));

        data::MapFeatureTable[5].SymbolFile = "";
        TfmMfProperties dialog;
        dialog.Load(5);
        QTimer::singleShot(0, [] {
            auto* picker = dynamic_cast<windows::TfmSelectSymbol*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            picker->ListView1->setCurrentRow(0);
            picker->bSelect->click();
        });
        dialog.ui->bSymbol->click();
        dialog.bSaveClick();
        EXPECT_EQ(data::MapFeatureTable[5].SymbolFile, c.picked);
        EXPECT_FALSE(mapview::LoadFeatureSymbol(c.picked).isNull());
        TfmMfProperties again;
        again.Load(5);
        EXPECT_EQ(preview(again), QColor(0, 0, 255));
    }
}

TEST_F(MapObjectDialogsTest, ACommentAndItsDefaults)
{
    TfmMcProperties dialog;
    dialog.Load(7);
    dialog.ui->McWidth->setValue(130);
    dialog.ui->mcBold->setChecked(true);
    dialog.ui->Comment->setText("  Ford  ");
    dialog.bSaveClick();
    const data::MapComments& c = data::MapCommentTable[7];
    EXPECT_EQ(c.Text, "Ford");
    EXPECT_EQ(c.Width, 130);
    EXPECT_EQ(c.FontStyle, 1);
    dialog.bDefaultClick();
    EXPECT_EQ(core::TheSettings().CommentDefaults.Width, 130);
    EXPECT_EQ(core::ReadIniInteger("Map Comment", "Font Style", 0), 1);
    EXPECT_EQ(dialogs.Texts().back(), "Current Settings Saved as the Default");
}

}  // namespace
}  // namespace windows
