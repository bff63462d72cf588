// A stored name holding a NUL (a map file's feature symbol, a waypoint's attachment) names a
// file that is not there: the map opens, paints, saves as an image and prints as with a
// symbol file that is missing, and no box comes up; an attachment so named is not found. The
// text before the NUL names a file here, which the system, reading the name up to the NUL,
// would have taken.
#include "app/attachments.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/print_map_window.h"
#include "platform/ui/print_device.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What the main window made of one map.
struct Made {
    QImage shown, saved, printed;
};

class StoredNamesHoldingNul : public testsupport::DemoMapTest {
protected:
    void TearDown() override
    {
        platform::InstallPrintDialog({});
        app::InstallDesktopHooks(nullptr);
        DemoMapTest::TearDown();
    }

    // The message boxes shown since the last call.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> boxes;
        for (const auto& a : dialogs.asked)
            if (a.kind == "message" || a.kind == "show") boxes.push_back(a.text);
        dialogs.asked.clear();
        return boxes;
    }

    // The demo map beside the demo's own with its feature's symbol field (30 blanks there)
    // holding symbol, padded as the field is.
    std::string MapWithSymbol(const std::string& name, std::string symbol)
    {
        std::ifstream in(Path("demo/demo.map"), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        const std::string blankField = "," + std::string(30, ' ') + ",0,MF1";
        const std::size_t at = text.find(blankField);
        EXPECT_NE(at, std::string::npos) << "the demo map's feature line has changed";
        if (symbol.size() < 30) symbol.resize(30, ' ');
        text.replace(at + 1, 30, symbol);
        const std::string path = Path("demo/" + name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The map opened from the menu, painted with the mouse moved over its feature, saved as
    // an image and printed to scale into a PDF file.
    Made OpenAndShow(const std::string& map)
    {
        Made made;
        dialogs.AcceptFile(map);
        EXPECT_TRUE(core::RunCommand("LoadMapClick"));
        EXPECT_EQ(core::TheMapSession().MapFileName, map);
        auto* feature = static_cast<mapview::ObjectItem*>(data::MapFeatureTable[1].Control);
        EXPECT_NE(feature, nullptr);
        if (!feature) return made;
        // The feature and the waypoints drawn after it (Summit and Harbour) in view.
        pane->ScrollMapTo(380, 280);
        QCoreApplication::processEvents();
        QWidget* viewport = form->ScrollBox1->viewport();
        const mapview::PaneView v = pane->View();
        const QPoint over = feature->Bounds().center() - QPoint(v.h, v.v);
        EXPECT_TRUE(viewport->rect().contains(over)) << over.x() << "," << over.y();
        QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(viewport->mapToGlobal(over)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QCoreApplication::processEvents();
        made.shown = viewport->grab().toImage();

        const std::string image = Path("saved.png");
        QFile::remove(QString::fromStdString(image));
        dialogs.AcceptFile(image);
        EXPECT_TRUE(core::RunCommand("ColorImage1Click"));
        made.saved = QImage(QString::fromStdString(image));

        if (testsupport::HaveTool("pdftoppm")) {
            const std::string pdf = Path("map.pdf");
            QFile::remove(QString::fromStdString(pdf));
            platform::InstallPrintDialog([pdf](QPrinter& printer, QWidget*) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(pdf));
                printer.setPageSize(QPageSize(QPageSize::A4));
                return true;
            });
            OnNext<mapview::TfmPrintDRG>([](mapview::TfmPrintDRG& window) {
                window.SelectMode(mapview::MapPrintMode::MapScale);
                window.rgPage4Click();
                window.scale->setEditText("500,000");
                window.bPrint->click();
                window.bCancel->click();
            });
            EXPECT_TRUE(core::RunCommand("PrintDRGMaptoScale1Click"));
            const std::string page = Path("page");
            testsupport::ToolOutput("pdftoppm -r 100 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + page + "'");
            made.printed = QImage(QString::fromStdString(page + ".png"));
            EXPECT_FALSE(made.printed.isNull());
        }
        return made;
    }
};

TEST_F(StoredNamesHoldingNul, AFeatureSymbolHoldingANulIsAMissingSymbolWhereverTheMapIsDrawn)
{
    const std::string symbols = core::TheProgramFiles().ProgramFolder + "/symbols";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(symbols)));
    QImage flag(16, 16, QImage::Format_RGB32);
    flag.fill(QColor(0, 160, 0));
    ASSERT_TRUE(flag.save(QString::fromStdString(symbols + "/flag.bmp"), "BMP"));

    const Made drawn = OpenAndShow(MapWithSymbol("flag.map", "flag.bmp"));
    const Made missing = OpenAndShow(MapWithSymbol("missing.map", "nosuch.bmp"));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // The symbol is seen in each: a name that found it would show.
    EXPECT_NE(drawn.shown, missing.shown);
    EXPECT_NE(drawn.saved, missing.saved);
    EXPECT_NE(drawn.printed, missing.printed);

    for (const std::string& symbol : {std::string("flag.bmp\0x", 10), std::string("flag.bmp\0", 9)}) {
        SCOPED_TRACE(symbol.size());
        const Made nul = OpenAndShow(MapWithSymbol("nul.map", symbol));
        EXPECT_EQ(data::MapFeatureTable[1].SymbolFile, symbol);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_FALSE(nul.shown.isNull());
        EXPECT_EQ(nul.shown, missing.shown);
        EXPECT_FALSE(nul.saved.isNull());
        EXPECT_EQ(nul.saved, missing.saved);
        EXPECT_EQ(nul.printed, missing.printed);
    }
}

// The image line read up to its NUL names the demo's image beside the map: the image is not
// found, and the user is asked for it as for a moved image, with the NUL in sight and no name
// to offer.
TEST_F(StoredNamesHoldingNul, AnImageNameHoldingANulIsAnImageNotFound)
{
    const std::string demo = core::TheMapSession().MapFileName;
    std::ifstream in(Path("demo/demo.map"), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t at = text.find("\r\ndemo.png\r\n");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 10, 1, '\0');
    const std::string map = Path("demo/image.map");
    std::ofstream(map, std::ios::binary) << text;
    const auto asked = [](const std::vector<std::string>& boxes) {
        return boxes.size() == 1 &&
               boxes.front().find("The Image File Recorded for this Map is  demo.png\\0\n") != std::string::npos;
    };

    dialogs.messageAnswers = {platform::ModalResult::Abort};
    dialogs.AcceptFile(map);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    EXPECT_TRUE(asked(Boxes()));
    EXPECT_EQ(core::TheMapSession().MapFileName, demo);

    dialogs.messageAnswers = {platform::ModalResult::Yes};
    dialogs.AcceptFile(map);
    dialogs.AcceptFile(Path("demo/demo.png"));
    dialogs.presetNames.clear();
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    EXPECT_TRUE(asked(Boxes()));
    EXPECT_EQ(dialogs.presetNames.back(), "");
    EXPECT_EQ(core::TheMapSession().MapFileName, map);
    EXPECT_EQ(core::TheMapSession().MapImageFileName, Path("demo/demo.png"));
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);  // the new place is to be saved
}

class RecordingDesktop final : public app::DesktopHooks {
public:
    std::vector<std::string> opened;
    bool OpenDocument(const std::string& path) override { return Open(path); }
    bool StartProgram(const std::string& program, const std::vector<std::string>&) override { return Open(program); }
    bool ShowPicture(const std::string& path) override { return Open(path); }
    bool PlaySound(const std::string& path) override { return Open(path); }

private:
    bool Open(const std::string& path)
    {
        opened.push_back(path);
        return true;
    }
};

// The demo map's image beside it is what the text before the NUL names.
TEST_F(StoredNamesHoldingNul, AnAttachmentHoldingANulIsNotFound)
{
    RecordingDesktop desktop;
    app::InstallDesktopHooks(&desktop);
    const std::string image = core::ExtractFileDir(core::TheMapSession().MapFileName) + "/demo.png";
    const struct {
        core::PopupObjectKind kind;
        std::string* stored;
    } objects[] = {
        {core::PopupObjectKind::Waypoint, &data::WaypointTable[1].AttachmentFile},
        {core::PopupObjectKind::MapFeature, &data::MapFeatureTable[1].AttachedFile},
    };
    for (const auto& o : objects) {
        for (const std::string& name : {std::string("demo.png\0", 9), std::string("demo.png\0.txt", 13),
                                        image + std::string("\0", 1)}) {
            SCOPED_TRACE(name);
            *o.stored = name;
            form->PopupObjectMenu(o.kind, 1, QPoint());
            ASSERT_TRUE(core::RunCommand("ShowAttachment1Click"));
            EXPECT_EQ(Boxes(), std::vector<std::string>{"File Attachment not found."});
        }
        *o.stored = "demo.png";
        form->PopupObjectMenu(o.kind, 1, QPoint());
        ASSERT_TRUE(core::RunCommand("ShowAttachment1Click"));
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
    }
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{image, image}));

    // A waypoint's alarm picture and sound so named: no picture, nothing for the desktop to
    // open, and the sound not found said once.
    data::WayPoints& wp = data::WaypointTable[1];
    wp.ProximityMode = 2;
    wp.ProximitySymbolFile = std::string("demo.png\0.bmp", 13);
    wp.ProximityFile = std::string("demo.png\0.mp3", 13);
    form->ShowNavigationArrow("wp", 1, "Arrived", -777);
    EXPECT_FALSE(form->cProximityImage->isVisible());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File Attachment not found."});
    EXPECT_EQ(desktop.opened.size(), 2u);
}

}  // namespace
