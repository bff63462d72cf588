// The information view, the datum list and the About box.
#include "app/ui/info_views.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace app {

namespace {

// For captions that go straight into widgets. The report rows call core::ResourceString
// themselves, because they stay std::string until Fill converts them.
QString Tr(const char* text) { return platform::ToQString(core::ResourceString(text)); }

std::string DatumName(int index)
{
    // DatumCount is itself a valid index, hence the <=. An index outside the table gives an empty
    // name instead of a read past its ends.
    return index >= 0 && index <= geodesy::DatumCount ? geodesy::DatumTable[index].Name : std::string();
}

std::string MagVariationDetail(const data::TMagVariationText& v)
{
    // With degrees and minutes both blank the hemisphere is ignored and the variation is reported
    // as calculated. Otherwise the parts present are joined: "3", "15" and "E" give "3d 15m E",
    // and blank degrees give "15m E".
    if (core::IsBlank(v.degrees) && core::IsBlank(v.minutes)) return core::ResourceString("Calculated by Software");
    std::string text;
    if (!core::IsBlank(v.degrees)) text += core::TrimBlanks(v.degrees) + "d ";
    if (!core::IsBlank(v.minutes)) text += core::TrimBlanks(v.minutes) + "m ";
    return text + core::TrimBlanks(v.hemisphere);
}

// Builds an empty, flat list that cannot be edited, with one caption and pixel width per column.
// The parent owns the list; the caller still has to put it in a layout and call Fill.
QTreeWidget* ReportList(QWidget* parent, const char* name, const std::vector<std::pair<const char*, int>>& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (const auto& c : columns) headers << Tr(c.first);
    list->setHeaderLabels(headers);
    // setHeaderLabels is what creates the columns, so their widths can be set only after it.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) list->setColumnWidth(i, columns[i].second);
    return list;
}

void Fill(QTreeWidget* list, const std::vector<ReportRow>& rows)
{
    // clear() deletes the old items, so filling again replaces the rows and does not append to
    // them. A selection in the list is lost by this.
    list->clear();
    for (const ReportRow& row : rows) {
        QStringList texts;
        for (const std::string& cell : row) texts << platform::ToQString(cell);
        // The tree takes ownership of the item, and clear() frees it. A row with fewer cells than
        // there are columns leaves the rest empty.
        list->addTopLevelItem(new QTreeWidgetItem(texts));
    }
}

}  // namespace

// Reads the shared session, settings, file and calibration state afresh on each call and keeps
// nothing. The result is a snapshot, so a window that must stay current has to ask again.
std::vector<ReportRow> InformationRows()
{
    const auto row = [](const char* caption, const std::string& detail) {
        return ReportRow{core::ResourceString(caption), detail};
    };
    const ReportRow blank{"", ""};
    std::string mapDatum = DatumName(core::TheMapSession().SourceDatumIndex);
    // For the user datum the table name is replaced by what was set up for it, in the form "Shift
    // Datum : name / Ellipsoid : name". The other datums keep the name from DatumName.
    if (core::TheMapSession().SourceDatumIndex == geodesy::UserDatumIndex)
        mapDatum = core::ResourceString("Shift Datum") + " : " + core::TheMapSession().ShiftDatumName + " / " +
                   core::ResourceString("Ellipsoid") + " : " + core::TheMapSession().ShiftEllipsoidName;
    return {
        row("Map Name", core::TheMapSession().MapName),
        row("Map File Name", platform::PathInMessage(core::TheMapSession().MapFileName)),
        row("Map Image Name", platform::PathInMessage(core::TheMapSession().MapImageFileName)),
        row("Map Projection", data::Calibration().MapProjectionName),
        row("Map Mag Variation", MagVariationDetail(data::Calibration().MapMagVariationText)),
        blank,
        row("Map Datum", mapDatum),
        row("GPS Up/Down Datum", DatumName(core::TheMapSession().GpsDatumIndex)),
        row("GPS NMEA Datum", DatumName(core::TheMapSession().NmeaOutputDatumIndex)),
        row("Data File Datum", DatumName(core::TheMapSession().DataFileDatumIndex)),
        blank,
        row("GPS Model", core::TheSettings().GpsMakeName + " - " + core::TheSettings().GpsModel),
        blank,
        row("Map File Path", platform::PathInMessage(core::TheProgramFiles().MapFilePath)),
        row("Data File Path", platform::PathInMessage(core::TheProgramFiles().DataFilePath)),
        blank,
        row("Loaded Waypoint File", platform::PathInMessage(core::TheMapSession().WaypointFileName)),
        row("Loaded Route File", platform::PathInMessage(core::TheMapSession().RouteFileName)),
        row("Loaded Event File", platform::PathInMessage(core::TheMapSession().EventFileName)),
        blank,
        row("Image Details", core::ResourceString("Width : %1     Height : %2     Meters/Pixel : %3",
                                                  {std::to_string(core::TheMapSession().MapImageWidth),
                                                   std::to_string(core::TheMapSession().MapImageHeight),
                                                   core::FormatFixed(data::MapFile().MapMetresPerPixelX, 20, 6)})),
    };
}

std::vector<ReportRow> DatumListRows()
{
    std::vector<ReportRow> rows;
    // DatumCount is the highest index and not the number of entries: if it were 100, the loop
    // would give 101 rows.
    for (int i = 0; i <= geodesy::DatumCount; ++i) {
        const geodesy::TDatumRec& d = geodesy::DatumTable[i];
        // Each datum refers to its ellipsoid by index, so EllipsoidIndex has to be a valid place
        // in EllipsoidTable; it is not tested here.
        const geodesy::TEllipsoidRec& e = geodesy::EllipsoidTable[d.EllipsoidIndex];
        // The eight cells must keep the order of the column captions in the TfmDatumList
        // constructor. Nothing but the position ties a value to its heading.
        rows.push_back({d.MapInfoCode, d.Name, e.Name, core::FormatGeneral(e.SemiMajorAxis, 13, 9),
                        core::FormatGeneral(e.InverseFlattening, 11, 3), std::to_string(d.DX), std::to_string(d.DY),
                        std::to_string(d.DZ)});
    }
    return rows;
}

TfmInfoView::TfmInfoView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmInfoView"));
    setWindowTitle(Tr("Information"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(640, 440);
    InfoView = ReportList(this, "InfoView", {{"Parameter", 120}, {"Details", 800}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(InfoView);
    // Fills the list once at construction, so it has rows even before the window is shown.
    // showEvent replaces them with current ones.
    Fill(InfoView, InformationRows());
}

void TfmInfoView::showEvent(QShowEvent* event)
{
    // Done before the base class handles the event, so the window does not come up with the rows
    // of an earlier map.
    Fill(InfoView, InformationRows());
    QDialog::showEvent(event);
}

TfmDatumList::TfmDatumList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmDatumList"));
    setWindowTitle(Tr("Datum List"));
    resize(640, 480);
    DatumView = ReportList(this, "DatumView",
                           {{"ID", 30}, {"Name", 140}, {"Ellipsoid", 120}, {"Radius (a)", 80}, {"1/f", 60},
                            {"Delta X", 55}, {"Delta Y", 55}, {"Delta Z", 55}});
    auto* close = new QPushButton(Tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DatumView);
    layout->addWidget(close, 0, Qt::AlignCenter);
    // Filled only here. Unlike the information view this window has no showEvent of its own, so it
    // keeps these rows for as long as it exists.
    Fill(DatumView, DatumListRows());
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(Tr("About"));
    auto* layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background: white"));
    QPixmap picture;
    // The picture is looked for in the program's own folder without regard to upper and lower
    // case. An empty result means there is none, and the load below is then not tried.
    const std::string replacement = platform::FindFileNoCase(platform::ExecutableFolder(), "trovim.s00");
    // A picture that does not load is ignored: the built-in one stays.
    CustomPicture = !replacement.empty() && picture.load(platform::PathToQString(replacement), "BMP");
    // The label's default text format recognises the heading tag in the built-in text and shows it
    // as rich text, so no format has to be set for either case.
    if (CustomPicture)
        Image1->setPixmap(picture);
    else
        Image1->setText("<h1>Trovimapper</h1><p>" + Tr("GPS mapping for Linux") + "</p>");
    // A lower limit only: it keeps the label from collapsing around the short built-in text, while
    // a larger picture still makes it grow.
    Image1->setMinimumSize(360, 160);
    layout->addWidget(Image1);
    Label1 = new QLabel(Tr("Version") + " : 3.95.2", this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    auto* close = new QPushButton(Tr("Close"), this);
    // As the default button it is also pressed by the Enter key.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignCenter);
}

}  // namespace app
