// The program's own question windows as their callers meet them from the menus: the POI
// manager's name, priority and symbol dialogs, and the datum dialog of a CompeGPS track.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "platform/ui/qt_text.h"
#include "core/string_helpers.h"
#include "core/ui/small_dialogs.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/ui/datum_dialog.h"
#include "platform/profile_file.h"
#include "core/ui/labelled_controls.h"
#include "tests/support/answer_when_shown.h"
#include "tests/support/program_fixture.h"
#include "ui_fmPOI.h"
#include "windows/ui/poi_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::AnswerWhenShown;

// Presses the dialog's button of that caption.
void PressCaption(QDialog& dialog, const QString& caption)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == caption) return b->click();
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << dialog.objectName().toStdString();
}

std::string PoiFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PoiQuestions : testsupport::ProgramTest {
    fs::path base;
    windows::TfmPOI* poi = nullptr;
    int shown = 0;  // the question windows that opened

    void SetUp() override
    {
        ProgramTest::SetUp();
        base = fs::path(dir.path().toStdString()) / "vazoradu";
        core::WriteIniString("VazoRadu", "VazoRadu Path", base.string());
        // The symbol pictures beside the program: red and blue.
        fs::create_directories(fs::path(dir.path().toStdString()) / "Dsymbols");
        for (const auto& [name, colour] : {std::pair{"fuel.bmp", qRgb(255, 0, 0)}, {"boat.bmp", qRgb(0, 0, 255)}}) {
            QImage symbol(13, 13, QImage::Format_RGB32);
            symbol.fill(Qt::white);
            symbol.setPixel(6, 6, colour);
            ASSERT_TRUE(symbol.save(dir.filePath(QStringLiteral("Dsymbols/") + name)));
        }
        form->Item("ManageVazoRaduPOIs1")->trigger();
        poi = dynamic_cast<windows::TfmPOI*>(core::FindForm("fmPOI"));
        ASSERT_NE(poi, nullptr);
    }

    // Answers the name question with `text` (OK) or cancels it (nullptr), after checking its
    // caption and label.
    void AnswerName(QPushButton* button, const char* caption, const char* label, const char* text)
    {
        OnNext<core::TfmGetString>([=, this](core::TfmGetString& d) {
            ++shown;
            EXPECT_EQ(d.windowTitle().toStdString(), caption);
            EXPECT_EQ(d.cString->GetLabelCaption().toStdString(), label);
            if (!text) return PressCaption(d, "Cancel");
            d.cString->setText(QString::fromUtf8(text));
            PressCaption(d, "OK");
        });
        button->click();
    }
    void AnswerPriority(int expectedShown, int answer, bool save)
    {
        OnNext<core::TfmChangePriority>([=, this](core::TfmChangePriority& d) {
            ++shown;
            EXPECT_EQ(d.windowTitle(), "Change Priority");
            EXPECT_EQ(d.cPriority->value(), expectedShown);
            EXPECT_FALSE(d.findChildren<QLabel*>().isEmpty());
            d.cPriority->setValue(answer);
            PressCaption(d, save ? "Save" : "Cancel");
        });
        poi->ui->bChangePriority->click();
    }
    void AnswerSymbol(const char* picture)
    {
        OnNext<core::TfmPoiSymbol>([=, this](core::TfmPoiSymbol& d) {
            ++shown;
            ASSERT_EQ(d.ListView1->count(), 2);
            if (!picture) return PressCaption(d, "Cancel");
            d.ListView1->setCurrentItem(d.ListView1->findItems(picture, Qt::MatchExactly).value(0));
            PressCaption(d, "Select");
        });
        poi->ui->bSymbolChange->click();
    }
    QRgb SymbolCentre() const { return poi->ui->cSymbol->pixmap().toImage().pixel(6, 6) | 0xff000000u; }
};

// New group, owner and set through the name dialog (a cancel adds nothing), a symbol chosen
// from the program's pictures and saved with the set, and the priority changed (a cancel
// keeps it) with the set's files renamed.
TEST_F(PoiQuestions, NamePrioritySymbolDialogsAnswerTheirButtons)
{
    AnswerName(poi->ui->bNewGroup, "Enter Group", "Group", "../up");
    EXPECT_NE(dialogs.asked.back().text.find("cannot be used as a POI name"), std::string::npos);
    EXPECT_EQ(poi->ui->cGroups->count(), 1);
    AnswerName(poi->ui->bNewGroup, "Enter Group", "Group", "Transport");
    EXPECT_EQ(dialogs.asked.back().text, "New Group has been added");
    EXPECT_EQ(poi->ui->cGroups->currentText(), "Transport");
    AnswerName(poi->ui->bNewOwner, "Enter Owner", "Owner", nullptr);
    EXPECT_EQ(poi->ui->cOwners->count(), 1) << "a cancelled name adds nothing";
    AnswerName(poi->ui->bNewOwner, "Enter Owner", "Owner", "Shell");
    EXPECT_EQ(dialogs.asked.back().text, "New Owner has been added");
    AnswerName(poi->ui->bNewName, "Enter Name", "Name", "Fuel");
    EXPECT_EQ(dialogs.asked.back().text, "New Name has been added");
    EXPECT_EQ(poi->ui->cNames->currentText(), "Fuel");
    ASSERT_EQ(shown, 5);

    AnswerSymbol("boat.bmp");
    EXPECT_EQ(SymbolCentre(), qRgb(0, 0, 255));
    AnswerSymbol("fuel.bmp");
    EXPECT_EQ(SymbolCentre(), qRgb(255, 0, 0));
    AnswerSymbol(nullptr);
    EXPECT_EQ(SymbolCentre(), qRgb(255, 0, 0)) << "a cancelled choice keeps the symbol";
    ASSERT_EQ(shown, 8);

    data::AddPoint(1, "Station", "", 0, -777, "", "", -29.5, 45.3);
    data::PointSetTable[1].PointCount = 1;
    data::SetPointFileSaved(false);
    poi->ui->bSave->click();
    const fs::path owner = base / "POIs" / "Transport" / "Shell";
    ASSERT_TRUE(fs::exists(owner / "01 Fuel.shp"));
    EXPECT_EQ(PoiFileBytes(owner / "01 Fuel.bmp"), PoiFileBytes(fs::path(dir.path().toStdString()) / "Dsymbols" / "fuel.bmp"));
    EXPECT_EQ(platform::ProfileDocument::Load((owner / "01 Fuel.stb").string()).ReadString("main", "iconcolor", ""),
              "255,0,0");

    AnswerPriority(1, 12, true);
    EXPECT_EQ(poi->ui->cPriority->text(), "12");
    EXPECT_TRUE(fs::exists(owner / "12 Fuel.shp"));
    EXPECT_TRUE(fs::exists(owner / "12 Fuel.bmp"));
    EXPECT_FALSE(fs::exists(owner / "01 Fuel.shp"));
    AnswerPriority(12, 30, false);
    EXPECT_EQ(poi->ui->cPriority->text(), "12") << "a cancelled priority keeps it";
    EXPECT_TRUE(fs::exists(owner / "12 Fuel.shp"));
    AnswerPriority(12, 12, true);  // the same priority renames nothing
    EXPECT_EQ(poi->ui->cPriority->text(), "12");
    EXPECT_TRUE(fs::exists(owner / "12 Fuel.shp"));
    EXPECT_TRUE(fs::exists(owner / "12 Fuel.stb"));
    ASSERT_EQ(shown, 11);

    // Closing the manager takes its symbol chooser along; a new manager lists the set.
    poi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::FormExists("fmPoiSymbol"));
    data::ClearPointSet(1, false);
    form->Item("ManageVazoRaduPOIs1")->trigger();
    poi = dynamic_cast<windows::TfmPOI*>(core::FindForm("fmPOI"));
    ASSERT_NE(poi, nullptr);
    poi->ui->cGroups->setCurrentIndex(1);
    poi->cGroupsChange();
    poi->ui->cOwners->setCurrentIndex(1);
    poi->cOwnersChange();
    ASSERT_EQ(poi->ui->cNames->count(), 2);
    poi->ui->cNames->setCurrentIndex(1);
    poi->cNamesChange();
    EXPECT_EQ(poi->ui->cPriority->text(), "12");
    ASSERT_EQ(data::PointSetTable[1].PointCount, 1);
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "STATION");
    EXPECT_EQ(SymbolCentre(), qRgb(255, 0, 0));
    poi->close();
}

// Groups whose names differ in case only, and one holding a "\" (a letter of a name here,
// not a folder separator), are made through the name dialog and each keeps its own set: the
// manager lists them apart in byte order, and each opens the set saved in it.
TEST_F(PoiQuestions, GroupsTwinnedByCaseOrByABackslashKeepTheirOwnSets)
{
    const char* groups[] = {"fuel", "a\\b", "Fuel"};
    for (const char* group : groups) {
        SCOPED_TRACE(group);
        AnswerName(poi->ui->bNewGroup, "Enter Group", "Group", group);
        EXPECT_EQ(dialogs.asked.back().text, "New Group has been added");
        AnswerName(poi->ui->bNewOwner, "Enter Owner", "Owner", "Shell");
        AnswerName(poi->ui->bNewName, "Enter Name", "Name", "Diesel");
        AnswerSymbol("fuel.bmp");
        data::ClearPointSet(1, false);
        data::AddPoint(1, std::string("In ") + group, "", 0, -777, "", "", -29.5, 45.3);
        data::PointSetTable[1].PointCount = 1;
        data::SetPointFileSaved(false);
        poi->ui->bSave->click();
        EXPECT_TRUE(fs::exists(base / "POIs" / group / "Shell" / "01 Diesel.shp"));
    }
    poi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    data::ClearPointSet(1, false);
    form->Item("ManageVazoRaduPOIs1")->trigger();
    poi = dynamic_cast<windows::TfmPOI*>(core::FindForm("fmPOI"));
    ASSERT_NE(poi, nullptr);
    ASSERT_EQ(poi->ui->cGroups->count(), 4);
    for (int i = 1; i <= 3; ++i) {
        const std::string group = platform::FromQString(poi->ui->cGroups->itemText(i));
        SCOPED_TRACE(group);
        EXPECT_EQ(group, std::vector<std::string>({"Fuel", "a\\b", "fuel"})[std::size_t(i - 1)]);
        poi->ui->cGroups->setCurrentIndex(i);
        poi->cGroupsChange();
        poi->ui->cOwners->setCurrentIndex(1);
        poi->cOwnersChange();
        poi->ui->cNames->setCurrentIndex(1);
        poi->cNamesChange();
        ASSERT_EQ(data::PointSetTable[1].PointCount, 1);
        EXPECT_EQ(data::PointSetTable[1].Head->Name, core::UpperCaseText("In " + group));
    }
    poi->close();
}

// Choosing the set already shown asks first, as every choice does, and reads the set once:
// with nothing changed it is read anew (5 points, not 10, and Save writes 5 records); an
// edit is asked about, No keeping it and its unsaved mark, Yes reading the saved set; an
// unsaved edit is asked about at closing too. A point shapefile holds a 100-byte header and
// 28 bytes per point.
TEST_F(PoiQuestions, ChoosingTheShownSetAgainAsksAndReadsItOnce)
{
    AnswerName(poi->ui->bNewGroup, "Enter Group", "Group", "Transport");
    AnswerName(poi->ui->bNewOwner, "Enter Owner", "Owner", "Shell");
    AnswerName(poi->ui->bNewName, "Enter Name", "Name", "Fuel");
    AnswerSymbol("fuel.bmp");
    for (int n = 1; n <= 5; ++n) data::AddPoint(1, "Pump " + std::to_string(n), "", 0, -777, "", "", -29.5, 45 + n * 0.1);
    data::PointSetTable[1].PointCount = 5;
    data::SetPointFileSaved(false);
    poi->ui->bSave->click();
    const fs::path shp = base / "POIs" / "Transport" / "Shell" / "01 Fuel.shp";
    ASSERT_EQ(fs::file_size(shp), 100u + 5 * 28);
    ASSERT_TRUE(core::TheMapSession().PointsSaved);
    const int fuel = poi->ui->cNames->findText("Fuel");
    ASSERT_GT(fuel, 0);
    const auto chooseFuel = [&] {
        poi->ui->cNames->setCurrentIndex(fuel);
        emit poi->ui->cNames->activated(fuel);
    };
    const std::string question = "The Points Loaded have changes which have not been Saved\n\n"
                                 "Are you sure you want to Discard the Changes?";

    dialogs.asked.clear();
    chooseFuel();
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_EQ(data::PointSetTable[1].PointCount, 5);
    poi->ui->bSave->click();
    EXPECT_EQ(fs::file_size(shp), 100u + 5 * 28);

    data::AddPoint(1, "Pump 6", "", 0, -777, "", "", -29.5, 45.9);
    ++data::PointSetTable[1].PointCount;
    data::SetPointFileSaved(false);
    dialogs.messageAnswers = {platform::ModalResult::No};
    chooseFuel();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(data::PointSetTable[1].PointCount, 6);
    EXPECT_FALSE(core::TheMapSession().PointsSaved);
    EXPECT_EQ(poi->ui->cNames->currentIndex(), fuel);
    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    chooseFuel();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(data::PointSetTable[1].PointCount, 5);
    EXPECT_TRUE(core::TheMapSession().PointsSaved);

    data::AddPoint(1, "Pump 6", "", 0, -777, "", "", -29.5, 45.9);
    ++data::PointSetTable[1].PointCount;
    data::SetPointFileSaved(false);
    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::No};
    EXPECT_FALSE(poi->close());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
    EXPECT_TRUE(poi->isVisible());
    EXPECT_EQ(data::PointSetTable[1].PointCount, 6);
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    EXPECT_TRUE(poi->close());
}

// Points edited before the manager opened stay unsaved while it opens; the first change
// of group, or closing it, offers them for saving as a point file before it empties point
// set 1: Yes writes them where the user names, No drops them unwritten.
TEST_F(PoiQuestions, PointsEditedBeforeOpeningAreOfferedForSavingBeforeTheyGo)
{
    poi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fs::create_directories(base / "POIs" / "Transport");
    const std::string question = "The Points Loaded have changes which have not been Saved\r\n\r\nSave the Point File?";
    struct Case {
        const char* how;
        bool save;
        std::function<void(windows::TfmPOI&)> leave;
    };
    const std::vector<Case> cases = {
        {"a group chosen", true, [](windows::TfmPOI& w) {
             w.ui->cGroups->setCurrentIndex(1);
             emit w.ui->cGroups->activated(1);
         }},
        {"closing", false, [](windows::TfmPOI& w) { EXPECT_TRUE(w.close()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        data::AddPoint(1, "Harbour", "", 0, -777, "", "", -29.5, 45.3);
        data::PointSetTable[1].PointCount = 1;
        data::SetPointFileSaved(false);
        form->Item("ManageVazoRaduPOIs1")->trigger();
        auto* manager = dynamic_cast<windows::TfmPOI*>(core::FindForm("fmPOI"));
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(core::TheMapSession().PointsSaved) << "opening the manager saved nothing";
        ASSERT_EQ(data::PointSetTable[1].PointCount, 1);

        const std::string saved = Path(std::string("harbour-") + (c.save ? "yes" : "no") + ".pts");
        dialogs.asked.clear();
        dialogs.messageAnswers = {c.save ? platform::ModalResult::Yes : platform::ModalResult::No};
        if (c.save) dialogs.AcceptFile(saved);
        c.leave(*manager);
        EXPECT_EQ(dialogs.Texts().front(), question);
        EXPECT_EQ(data::PointSetTable[1].PointCount, 0);
        EXPECT_EQ(fs::exists(saved), c.save);
        EXPECT_EQ(PoiFileBytes(saved).find("Harbour") != std::string::npos, c.save);
        if (manager->isVisible()) manager->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Escape and the close box leave the name dialog as Cancel does: a typed name is dropped,
// nothing is added and nothing is announced; the next question starts empty.
TEST_F(PoiQuestions, NameDialogDismissedWithoutOkAddsNothing)
{
    const std::vector<std::pair<const char*, std::function<void(core::TfmGetString&)>>> dismissals = {
        {"Escape", [](core::TfmGetString& d) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d.cString, &press);
         }},
        {"close box", [](core::TfmGetString& d) { d.close(); }},
        {"Cancel", [](core::TfmGetString& d) { PressCaption(d, "Cancel"); }},
    };
    const int groups = poi->ui->cGroups->count();
    for (const auto& [how, dismiss] : dismissals) {
        const std::size_t messages = dialogs.asked.size();
        bool startedEmpty = false;
        OnNext<core::TfmGetString>([&, dismiss = dismiss](core::TfmGetString& d) {
            startedEmpty = d.cString->text().isEmpty();
            d.cString->setText(QStringLiteral("Harbour"));
            dismiss(d);
        });
        poi->ui->bNewGroup->click();
        EXPECT_TRUE(startedEmpty) << how;
        EXPECT_EQ(poi->ui->cGroups->count(), groups) << how;
        EXPECT_EQ(dialogs.asked.size(), messages) << how << ": a message was shown";
    }
}

// A priority change that cannot rename every file of the set gives the files it renamed their
// old names back, says which rename failed and keeps showing the priority the set is under:
// a member file missing, a folder or another file taking a new name (never replaced), and an
// ".stb" that cannot be written with the new names. Put right, the change goes through.
TEST_F(PoiQuestions, APriorityChangeThatFailsPartWayLeavesTheSetUnderItsPriority)
{
    AnswerName(poi->ui->bNewGroup, "Enter Group", "Group", "Transport");
    AnswerName(poi->ui->bNewOwner, "Enter Owner", "Owner", "Shell");
    AnswerName(poi->ui->bNewName, "Enter Name", "Name", "Fuel");
    AnswerSymbol("fuel.bmp");
    data::AddPoint(1, "Station", "", 0, -777, "", "", -29.5, 45.3);
    data::PointSetTable[1].PointCount = 1;
    data::SetPointFileSaved(false);
    poi->ui->bSave->click();
    const fs::path owner = base / "POIs" / "Transport" / "Shell";
    const auto folderBytes = [&owner] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(owner))
            files[e.path().filename().string()] = e.is_directory() ? "<folder>" : PoiFileBytes(e.path());
        return files;
    };
    const std::map<std::string, std::string> saved = folderBytes();
    ASSERT_EQ(saved.size(), 9u);  // the set's seven files and KivPOIs.txt, .stb
    ASSERT_EQ(poi->ui->cPriority->text(), "1");

    const std::string nic = PoiFileBytes(owner / "01 Fuel.nic"), other = "another set's text\r\n";
    const struct {
        const char* what;
        std::function<void()> spoil, mend;
        std::vector<std::string> message;  // its parts in order, the first at its start
    } cases[] = {
        {"member missing", [&] { fs::remove(owner / "01 Fuel.nic"); },
         [&] { std::ofstream(owner / "01 Fuel.nic", std::ios::binary) << nic; },
         {"Cannot rename ", "/01 Fuel.nic to ", "/12 Fuel.nic: "}},
        {"folder in the way", [&] { fs::create_directories(owner / "12 Fuel.dbf" / "inside"); },
         [&] { fs::remove_all(owner / "12 Fuel.dbf"); }, {"Cannot rename ", "/01 Fuel.dbf to ", "/12 Fuel.dbf: "}},
        {"another file in the way", [&] { std::ofstream(owner / "12 Fuel.txt", std::ios::binary) << other; },
         [&] { fs::remove(owner / "12 Fuel.txt"); }, {"Cannot rename ", "/01 Fuel.txt to ", "/12 Fuel.txt: "}},
        {"read-only .stb",
         [&] { fs::permissions(owner / "01 Fuel.stb", fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(owner / "01 Fuel.stb", fs::perms::owner_write, fs::perm_options::add); },
         {"Unable to write to ", "/12 Fuel.stb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const std::map<std::string, std::string> before = folderBytes();
        dialogs.asked.clear();
        AnswerPriority(1, 12, true);
        const std::vector<std::string> shown = dialogs.Texts();
        ASSERT_EQ(shown.size(), 1u);
        std::size_t at = 0;
        for (const std::string& part : c.message) {
            at = shown[0].find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in " << shown[0];
        }
        EXPECT_EQ(shown[0].rfind(c.message[0], 0), 0u) << shown[0];
        EXPECT_EQ(shown[0].find("could not be given back"), std::string::npos) << shown[0];
        EXPECT_EQ(folderBytes(), before) << "every file under its old name, the one in the way untouched";
        EXPECT_EQ(poi->ui->cPriority->text(), "1");
        c.mend();
        EXPECT_EQ(folderBytes(), saved);
    }

    dialogs.asked.clear();
    AnswerPriority(1, 12, true);
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_EQ(poi->ui->cPriority->text(), "12");
    EXPECT_TRUE(fs::exists(owner / "12 Fuel.shp"));
    EXPECT_FALSE(fs::exists(owner / "01 Fuel.shp"));
    EXPECT_EQ(platform::ProfileDocument::Load((owner / "12 Fuel.stb").string()).ReadString("main", "icon", ""),
              "12 Fuel.bmp");
}

// A CompeGPS track from the menu asks its datum in the Select Datum window, preset from the
// file's first line; the chosen datum places the points, and Cancel loads nothing.
// 26T 304000 5019300 is 45.2998403 N 29.4999071 W on WGS 84, and 45.2975471 N
// 29.5014683 W from European 1950 (Spain and Portugal) (PROJ cs2cs, +towgs84=-84,-107,-120);
// the track keeps positions to about a metre.
struct FileDatumQuestion : testsupport::DemoMapTest {};

TEST_F(FileDatumQuestion, CompeGpsTrackAsksItsDatumInTheDatumWindow)
{
    ASSERT_EQ(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex);
    const std::string path = Path("crossing.trk");
    {
        std::ofstream out(path, std::ios::binary);
        out << "G  European 1950\r\nP  Crossing\r\nT  26T 304000 5019300 21-OCT-05 10:11:12 s 100\r\n";
    }
    struct Case {
        const char* answer;  // the datum typed in the box; nullptr keeps the preset
        bool proceed;
        double lat, lon;
    } const cases[] = {
        {nullptr, true, 45.2975471, -29.5014683},
        {"WGS 84", true, 45.2998403, -29.4999071},
        {"WGS 84", false, 0, 0},
    };
    for (const Case& c : cases) {
        data::ClearTrack(1, false);
        int shown = 0;
        const AnswerWhenShown<geodesy::TfmDatumDialog> answer([&](geodesy::TfmDatumDialog& d) {
            ++shown;
            EXPECT_EQ(d.windowTitle(), "Select the Datum of the points in the File");
            EXPECT_EQ(d.Label1->text(), "Datum from the File : European 1950");
            EXPECT_EQ(d.cDatum->currentText(), "European 1950 (Spain and Portugal)");
            if (c.answer) d.cDatum->setEditText(c.answer);
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->objectName() == (c.proceed ? "bContinue" : "bCalibrateCancel")) b->click();
        });
        dialogs.AcceptFile(path);
        form->Item("FromCompeGpsTrackFiles1")->trigger();
        ASSERT_EQ(shown, 1) << (c.answer ? c.answer : "preset");
        EXPECT_FALSE(core::FormExists("fmDatumDialog")) << "the window goes with the question";
        if (!c.proceed) {
            EXPECT_EQ(data::TrackTable[1].PointCount, 0);
            continue;
        }
        ASSERT_EQ(data::TrackTable[1].PointCount, 1);
        EXPECT_EQ(data::TrackTable[1].TrackName, "Crossing");
        EXPECT_NEAR(data::TrackTable[1].Head->Lat, c.lat, 2e-5) << (c.answer ? c.answer : "preset");
        EXPECT_NEAR(data::TrackTable[1].Head->Lon, c.lon, 2e-5) << (c.answer ? c.answer : "preset");
    }
}

}  // namespace
