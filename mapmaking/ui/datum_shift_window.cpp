// The datum shift values window.
#include "mapmaking/ui/datum_shift_window.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "geodesy/datums.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
// Fills the fields from the two shifts and two names held by the map session, and writes them back
// only when ApplyDatumShiftFields is called. Closing the window changes nothing in the session by
// itself. done() refuses to close while a shift box holds text that does not read as a number,
// which is why the later apply call can ignore the result of ShiftSeconds. Both methods read the
// boxes through ShiftSeconds, so they agree on what counts as a number.
QString DatumShiftQ(const std::string& s) { return platform::ToQString(s); }
std::string DatumShiftS(const QString& s) { return platform::FromQString(s); }
QString DatumShiftTr(const char* text) { return DatumShiftQ(core::ResourceString(text)); }
constexpr int kShownEllipsoids = 23;  // rows 0 to 22

// The shift of a box in seconds: blank is no shift. False when the text is no number.
bool ShiftSeconds(const QString& text, double& seconds)
{
    // Blank is tested before parsing, because it has to count as zero and not as a failed number.
    const std::string read = core::TypedNumberString(text);
    if (!core::IsBlank(read)) return core::TryTextToNumber(read, seconds);
    seconds = 0;
    return true;
}

// One text serves both as the label of a box and as its name in the message of done(), so the two
// stay in step.
constexpr const char* kLatShiftCaption = "latitude Shift (secs)";
constexpr const char* kLonShiftCaption = "Longitude Shift (secs)";

// The parent owns the new box, so the raw pointer kept by the caller is never deleted by hand.
core::TdpnLEdit* Edit(QWidget* parent, const char* name, const char* caption, const char* picture, int length, int y)
{
    auto* e = new core::TdpnLEdit(parent);
    e->setObjectName(name);
    e->SetPicture(picture);
    e->setMaxLength(length);
    e->setGeometry(150, y, 170, 20);
    e->SetLabelCaption(DatumShiftTr(caption));
    return e;
}
}  // namespace

TfmDatumShift::TfmDatumShift(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmDatumShift");
    setWindowTitle(DatumShiftTr("Datum Shift Values"));
    resize(340, 250);
    lat = Edit(this, "lat", kLatShiftCaption, "numeric", 10, 10);
    Lon = Edit(this, "Lon", kLonShiftCaption, "numeric", 10, 40);
    datum = Edit(this, "datum", "Shift Datum Name", "normal", 30, 70);
    ellipsoid = new core::TDpnComboBox(this);
    ellipsoid->setObjectName("ellipsoid");
    ellipsoid->setEditable(true);
    ellipsoid->setGeometry(150, 100, 170, 22);
    ellipsoid->SetLabelCaption(DatumShiftTr("Ellipsoid"));
    // Both bounds are needed: the first limits how many rows are offered, the second keeps the
    // loop inside the table should it be shorter.
    for (int i = 0; i < kShownEllipsoids && i < geodesy::EllipsoidCount; ++i)
        ellipsoid->addItem(DatumShiftQ(geodesy::EllipsoidTable[i].Name));
    auto* mode = new QGroupBox(DatumShiftTr(" Mode "), this);
    mode->setObjectName("RadioGroup1");
    mode->setGeometry(10, 130, 320, 50);
    (new QRadioButton(DatumShiftTr("Shift Datum"), mode))->setGeometry(8, 20, 140, 20);
    (new QRadioButton(DatumShiftTr("Shift Calibration"), mode))->setGeometry(160, 20, 150, 20);
    auto* bClose = new QPushButton(DatumShiftTr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setGeometry(150, 200, 80, 28);
    auto* bHelp = new QPushButton(DatumShiftTr("Help"), this);
    bHelp->setObjectName("bHelp");
    bHelp->setGeometry(240, 200, 80, 28);

    // The formatted number is trimmed so that blanks around it do not use up the ten characters
    // the box can hold.
    core::SetWholeText(
        *lat, DatumShiftQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().AutoShiftLatSeconds, 10, 5))));
    core::SetWholeText(
        *Lon, DatumShiftQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().AutoShiftLonSeconds, 10, 5))));
    core::SetWholeText(*datum, DatumShiftQ(core::TheMapSession().ShiftDatumName));
    // setEditText works only on an editable combo box. It also lets a stored name show that is not
    // among the listed rows.
    ellipsoid->setEditText(DatumShiftQ(core::TheMapSession().ShiftEllipsoidName));
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "datumshift.html", "", false); });
}

// Accepting and rejecting both end here, so Close, Escape and the title bar button get the same
// check. Returning without calling QDialog::done is what keeps the window open. If both boxes are
// wrong, the latitude is reported first and the longitude at the next attempt.
void TfmDatumShift::done(int result)
{
    for (const auto& [box, caption] : {std::pair{lat, kLatShiftCaption}, std::pair{Lon, kLonShiftCaption}}) {
        double ignored = 0;
        if (ShiftSeconds(box->text(), ignored)) continue;
        platform::ShowMessage(core::NotANumberMessage(caption, core::TypedNumberString(box->text())));
        box->setFocus();
        return;
    }
    QDialog::done(result);
}

void TfmDatumShift::ApplyDatumShiftFields() const
{
    // done() lets no text that is no number through: a shift not read keeps the one before.
    ShiftSeconds(lat->text(), core::TheMapSession().AutoShiftLatSeconds);
    ShiftSeconds(Lon->text(), core::TheMapSession().AutoShiftLonSeconds);
    // Trimming comes before cutting, so leading blanks do not count towards the 30 characters.
    core::TheMapSession().ShiftDatumName = core::Truncated(core::TrimBlanks(DatumShiftS(datum->text())), 30);
    core::TheMapSession().ShiftEllipsoidName =
        core::Truncated(core::TrimBlanks(DatumShiftS(ellipsoid->currentText())), 30);
    // Runs after the session field is set, so the user datum gets the trimmed and cut name, not
    // the raw text.
    geodesy::SetUserDatumEllipsoid(core::TheMapSession().ShiftEllipsoidName);
}

}  // namespace mapmaking
