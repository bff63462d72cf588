// The GPS fix window: the five fix-quality read-outs of GGA sentences and the position,
// speed and course of each fix, filled by the decoders while the window exists.
#include "gps/ui/gps_fix_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>

#include "core/exception_handler.h"
#include "core/ui/form_place.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "platform/ui/qt_text.h"
#include "ui_fmGPSfix.h"

#include <cmath>

namespace gps {

namespace {
// Keeps the latest fix on screen as formatted text. The constructor adds three read-outs to those
// of the form and installs the window as the fix status view; from then on ShowFixStatus and
// ShowFixPosition overwrite the labels. The destructor withdraws the window, so that no later fix
// is sent to a deleted view.
constexpr const char* kPlaceSection = "GPS Fix Data";
}

TfmGPSfix::TfmGPSfix(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmGPSfix>())
{
    ui->setupUi(this);
    auto readout = [this](const char* name, const QString& caption) {
        // The dashes stand until the first fix arrives.
        auto* label = new QLabel(QStringLiteral("----"), this);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        ui->formLayout->addRow(caption, label);
        return label;
    };
    FixPosition = readout("FixPosition", tr("Position"));
    FixSpeed = readout("FixSpeed", tr("Speed"));
    FixCourseOverGround = readout("FixCourseOverGround", tr("Course"));
    // Has to follow the added rows so that the size takes them in.
    adjustSize();
    core::RestoreFormPlace(*this, kPlaceSection, 100, 100);
    // Installed last, when all labels that a fix writes to exist.
    gps::InstallFixStatusView(this);
}

TfmGPSfix::~TfmGPSfix()
{
    // A view installed after this one is left in place.
    if (gps::CurrentFixStatusView() == this) gps::InstallFixStatusView(nullptr);
}

void TfmGPSfix::ShowFixStatus(const std::string& quality, int satellites, const std::string& station, int dgpsAge,
                              double hdop)
{
    ui->FixQuality->setText(platform::ToQString(quality));
    ui->NumSats->setText(QString::number(satellites));
    ui->HDOP->setText(platform::ToQString(core::FormatGeneral(hdop, 5, 1)));
    ui->DGPSlastUpdate->setText(QString::number(dgpsAge));
    ui->DGPSstation->setText(platform::ToQString(station));
}

void TfmGPSfix::ShowFixPosition(double lat, double lon, double speedKnots, double course)
{
    // Degrees and decimal minutes, as receivers show them.
    auto angle = [](double value, int degreeDigits, char positive, char negative) {
        // Rounded to thousandths of a minute before the split, so the minutes never show as
        // 60.000: 47.99999999 degrees is 2879.9999994 minutes, which becomes 2880 and shows as 48
        // degrees 00.000.
        const double minutesTotal = std::round(std::fabs(value) * 60.0 * 1000.0) / 1000.0;
        const int degrees = static_cast<int>(minutesTotal / 60.0);
        return QStringLiteral("%1%2\u00B0%3'")
            .arg(QChar(value < 0 ? negative : positive))
            .arg(degrees, degreeDigits, 10, QChar('0'))
            .arg(minutesTotal - degrees * 60.0, 6, 'f', 3, QChar('0'));
    };
    FixPosition->setText(angle(lat, 2, 'N', 'S') + QStringLiteral("  ") + angle(lon, 3, 'E', 'W'));
    // The marker for an unknown value, with either sign, must not be shown as a speed; the course
    // below is treated alike.
    FixSpeed->setText(core::IsMarkerEitherSign(speedKnots)
                          ? QStringLiteral("---")
                          : QString::number(speedKnots, 'f', 1) + QStringLiteral(" ") + tr("kn"));
    FixCourseOverGround->setText(core::IsMarkerEitherSign(course)
                                     ? QStringLiteral("---")
                                     : QString::number(course, 'f', 1) + QStringLiteral("\u00B0"));
}

void TfmGPSfix::closeEvent(QCloseEvent* event)
{
    // The window closes also when its place cannot be kept.
    core::RunShowingFailure([this] { core::SaveFormPlace(*this, kPlaceSection); });
    QWidget::closeEvent(event);
}

}  // namespace gps
