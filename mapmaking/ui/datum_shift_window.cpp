// The datum shift values window.
#include "mapmaking/ui/datum_shift_window.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/datums.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
QString Q(const std::string& s) { return platform::ToQString(s); }
std::string S(const QString& s) { return platform::FromQString(s); }
QString Tr(const char* text) { return Q(core::ResourceString(text)); }
constexpr int kShownEllipsoids = 23;  // rows 0 to 22

core::TdpnLEdit* Edit(QWidget* parent, const char* name, const char* caption, const char* picture, int length, int y)
{
    auto* e = new core::TdpnLEdit(parent);
    e->setObjectName(name);
    e->SetPicture(picture);
    e->setMaxLength(length);
    e->setGeometry(150, y, 170, 20);
    e->SetLabelCaption(Tr(caption));
    return e;
}
}  // namespace

TfmDatumShift::TfmDatumShift(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmDatumShift");
    setWindowTitle(Tr("Datum Shift Values"));
    resize(340, 250);
    lat = Edit(this, "lat", "latitude Shift (secs)", "numeric", 10, 10);
    Lon = Edit(this, "Lon", "Longitude Shift (secs)", "numeric", 10, 40);
    datum = Edit(this, "datum", "Shift Datum Name", "normal", 30, 70);
    ellipsoid = new core::TDpnComboBox(this);
    ellipsoid->setObjectName("ellipsoid");
    ellipsoid->setEditable(true);
    ellipsoid->setGeometry(150, 100, 170, 22);
    ellipsoid->SetLabelCaption(Tr("Ellipsoid"));
    for (int i = 0; i < kShownEllipsoids && i < geodesy::EllipsoidCount; ++i)
        ellipsoid->addItem(Q(geodesy::EllipsoidTable[i].Name));
    auto* mode = new QGroupBox(Tr(" Mode "), this);
    mode->setObjectName("RadioGroup1");
    mode->setGeometry(10, 130, 320, 50);
    (new QRadioButton(Tr("Shift Datum"), mode))->setGeometry(8, 20, 140, 20);
    (new QRadioButton(Tr("Shift Calibration"), mode))->setGeometry(160, 20, 150, 20);
    auto* bClose = new QPushButton(Tr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setGeometry(150, 200, 80, 28);
    auto* bHelp = new QPushButton(Tr("Help"), this);
    bHelp->setObjectName("bHelp");
    bHelp->setGeometry(240, 200, 80, 28);

    lat->setText(Q(core::TrimBlanks(core::FormatFixed(core::TheMapSession().AutoShiftLatSeconds, 10, 5))));
    Lon->setText(Q(core::TrimBlanks(core::FormatFixed(core::TheMapSession().AutoShiftLonSeconds, 10, 5))));
    datum->setText(Q(core::TheMapSession().ShiftDatumName));
    ellipsoid->setEditText(Q(core::TheMapSession().ShiftEllipsoidName));
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "datumshift.html", "", false); });
}

void TfmDatumShift::ApplyDatumShiftFields() const
{
    core::TheMapSession().AutoShiftLatSeconds = core::TextToFloat(S(lat->text()));
    core::TheMapSession().AutoShiftLonSeconds = core::TextToFloat(S(Lon->text()));
    core::TheMapSession().ShiftDatumName = core::Truncated(core::TrimBlanks(S(datum->text())), 30);
    core::TheMapSession().ShiftEllipsoidName = core::Truncated(core::TrimBlanks(S(ellipsoid->currentText())), 30);
    geodesy::SetUserDatumEllipsoid(core::TheMapSession().ShiftEllipsoidName);
}

}  // namespace mapmaking
