// The GPS fix window: five read-outs, filled by the GGA decoder while the window exists.
#include "gps/ui/gps_fix_window.h"

#include <QCloseEvent>

#include "app/core/settings_store.h"
#include "app/core/string_helpers.h"
#include "platform/ui/qt_text.h"
#include "ui_fmGPSfix.h"

namespace gps::ui {

namespace {
constexpr const char* kPlaceSection = "GPS Fix Data";
}

TfmGPSfix::TfmGPSfix(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmGPSfix>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    app::FormBounds current{x(), y(), width(), height()};
    const app::FormBounds place = app::RestoreFormPosition(current, kPlaceSection, 100, 100);
    move(place.Left, place.Top);
    gps::InstallFixStatusView(this);
}

TfmGPSfix::~TfmGPSfix()
{
    if (gps::CurrentFixStatusView() == this) gps::InstallFixStatusView(nullptr);
}

void TfmGPSfix::ShowFixStatus(const std::string& quality, int satellites, const std::string& station, int dgpsAge,
                              double hdop)
{
    ui->FixQuality->setText(platform::ToQString(quality));
    ui->NumSats->setText(QString::number(satellites));
    ui->HDOP->setText(platform::ToQString(app::FormatGeneral(hdop, 5, 1)));
    ui->DGPSlastUpdate->setText(QString::number(dgpsAge));
    ui->DGPSstation->setText(platform::ToQString(station));
}

void TfmGPSfix::closeEvent(QCloseEvent* event)
{
    try {
        app::SaveFormPosition(app::FormBounds{x(), y(), width(), height()}, kPlaceSection);
    } catch (const std::exception&) {
        // A read-only settings file keeps the old place.
    }
    QWidget::closeEvent(event);
}

}  // namespace gps::ui
