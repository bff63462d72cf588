// The texts the program shows go through the language: with a translator that marks every
// text it is asked for, the elevation profile's track name and status texts, a column head,
// a window's message and an engine's message come out marked, values put into the
// translated sentence.
#include "app/ui/status_bar.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "data/track_store.h"
#include "elevation/ui/map_profile_window.h"
#include "navigation/ui/vehicle_window.h"
#include "platform/cp1252.h"
#include "tests/support/program_fixture.h"
#include "ui_fmWpView.h"
#include "windows/ui/waypoint_list_window.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

// Every text in brackets, whatever its context: a text shown without the language stays
// bare.
class MarkingTranslator final : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return "[" + QString::fromUtf8(source) + "]";
    }
    bool isEmpty() const override { return false; }
};

struct TextsThroughLanguage : testsupport::DemoMapTest {
    MarkingTranslator marking;
    void SetUp() override
    {
        DemoMapTest::SetUp();
        QCoreApplication::installTranslator(&marking);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&marking);
        DemoMapTest::TearDown();
    }
    QString StatusText() const
    {
        auto* panel = form->findChild<app::TStatusPanel*>("StatusPanel0");
        return panel ? panel->Text() : QString("no status panel");
    }
};

TEST_F(TextsThroughLanguage, ElevationProfileNamesItsTrackAndCountsItsPointsInTheLanguage)
{
    ASSERT_TRUE(core::RunCommand("ElevationProfile1Click"));
    auto* window = dynamic_cast<elevation::TfmMapprofile*>(core::FindForm("fmMapProfile"));
    ASSERT_NE(window, nullptr);
    auto* track = window->findChild<QDoubleSpinBox*>("spTrackNo");
    auto* start = window->findChild<QRadioButton*>("cPoint1");
    auto* spacing = window->findChild<QLineEdit*>("cDistance");
    ASSERT_TRUE(track && start && spacing);
    track->setValue(4);
    start->setChecked(true);
    ASSERT_TRUE(window->SetProfilePoint(45.3, -29.5));
    ASSERT_TRUE(window->SetProfilePoint(45.31, -29.5));
    spacing->setText("100");

    // The status while the track grows, as the map's repaints let it be seen.
    QSet<QString> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { seen.insert(StatusText()); });
    watch.start(0);
    window->bCreateClick();
    watch.stop();

    ASSERT_EQ(data::TrackTable[4].PointCount, 13);  // 1112 m in steps of 100 m and the end
    const std::string name = data::TrackTable[4].TrackName;
    EXPECT_EQ(name.rfind("[Elevation profile - ", 0), 0u) << name;
    EXPECT_EQ(name.find("%"), std::string::npos) << name;
    EXPECT_EQ(StatusText().toStdString(), "[Track Done]");
    const QRegularExpression count(R"(^\[Point \d+ of \d+\]$)");
    bool counted = false;
    for (const QString& s : seen) counted = counted || count.match(s).hasMatch();
    EXPECT_TRUE(counted) << QStringList(seen.values()).join(" | ").toStdString();
}

TEST_F(TextsThroughLanguage, WaypointListHeadsItsAltitudeInTheLanguage)
{
    core::TheSettings().AltitudeUnit = core::ResourceString("Meters");
    QString altitudeHead;
    OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
        const QTreeWidgetItem* header = list.ui->WpView->headerItem();
        if (header->columnCount() > 5) altitudeHead = header->text(5);
        list.close();
    });
    ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
    EXPECT_EQ(altitudeHead.toStdString(), "[Alt(m)]");
}

// A window's question and an engine's message, each with its values in place.
TEST_F(TextsThroughLanguage, MessagesComeInTheLanguage)
{
    auto* vehicles = dynamic_cast<navigation::TfmMultiTrack*>(core::GetForm("fmMultiTrack"));
    ASSERT_NE(vehicles, nullptr);
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    vehicles->bDeleteClick();
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text, "[Delete the Selected Vehicles]");

    // A flight log without a single fix.
    const std::string igc = Path("empty.igc");
    QFile file(QString::fromStdString(igc));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AXXX001\r\nHFDTE150626\r\n");
    file.close();
    dialogs.asked.clear();
    dialogs.AcceptFile(igc);
    ASSERT_TRUE(core::RunCommand("FromIGCTrackFiles1Click"));
    const std::vector<std::string> texts = dialogs.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "[No track fixes found in " + platform::PathInMessage(igc) + "]");
}

}  // namespace
