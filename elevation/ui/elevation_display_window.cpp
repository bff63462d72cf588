// The elevation read-out window.
#include "elevation/ui/elevation_display_window.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "core/ui/form_place.h"
#include "core/ui/shown_items.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/box_label.h"
#include "core/ui/window_roller.h"
#include "data/elevation_source.h"
#include "mapview/ui/map_keys.h"
#include "platform/ui/qt_text.h"

#include <algorithm>
#include <filesystem>

namespace elevation {
namespace {
constexpr const char* kElevationDisplaySection = "Elevation Display";
constexpr double kElevationDisplayFeetPerMetre = 3.2808398950131233596;
// No reset: the window while it is open, which it clears when it closes
TfmElevationDisplay* elevationDisplayCurrent = nullptr;
}  // namespace

TfmElevationDisplay* ElevationDisplay() { return elevationDisplayCurrent; }

TfmElevationDisplay::TfmElevationDisplay(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("fmElevationDisplay");
    setWindowTitle(tr("Elevation"));
    // The controls keep their own size in a body of their own: rolled up, the window
    // shows the top of the body, not every control squeezed into the strip.
    auto* body = new QWidget(this);
    body->setObjectName("Body");
    auto* grid = new QGridLayout(body);
    auto box = [body](const char* name, int width) {
        auto* label = new core::TBoxLabel(body);
        label->setObjectName(name);
        label->setMinimumWidth(width);
        return label;
    };
    cElevation = box("cElevation", 90);
    cUnit = new QComboBox(body);
    cUnit->setObjectName("cUnit");
    for (const char* unit : {"Meters", "Feet"}) cUnit->addItem(platform::ToQString(core::ResourceString(unit)));
    cFileName = box("cFileName", 160);
    cResolution = box("cResolution", 90);
    grid->addWidget(cElevation, 0, 0);
    grid->addWidget(cUnit, 0, 1);
    grid->addWidget(cFileName, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Resolution"), body), 2, 0);
    grid->addWidget(cResolution, 2, 1);
    WinRoller1 = new core::TWinRoller(this);
    WinRoller1->SetEnabled(true);
    // The roll button sits in the top right-hand corner: the unit box keeps clear of it.
    QMargins margins = grid->contentsMargins();
    margins.setRight(std::max(margins.right(), WinRoller1->Button()->width() + 4));
    grid->setContentsMargins(margins);
    body->adjustSize();
    grid->setGeometry(body->rect());  // the controls take their places now, not at the first show
    setMinimumWidth(body->width());
    resize(body->size());

    // Rolled up, the window keeps the elevation box whole: it lies below the layout's
    // margin, so its bottom (not its height) sets what remains.
    WinRoller1->SetRemainHeight(cElevation->geometry().bottom() + 1 + 5);
    core::RestoreFormPlace(*this, kElevationDisplaySection, 100, 100);
    elevationDisplayCurrent = this;
    const int unit = core::FindShownItem(*cUnit, core::ReadIniString(kElevationDisplaySection, "Unit", "Meters"));
    cUnit->setCurrentIndex(unit < 0 ? 0 : unit);

    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    // The roller takes its stored state once the window has its size.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfmElevationDisplay::Timer1Timer);
    Timer1->start(100);
}

TfmElevationDisplay::~TfmElevationDisplay()
{
    elevationDisplayCurrent = nullptr;
}

void TfmElevationDisplay::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kElevationDisplaySection);
    core::WriteIniString(kElevationDisplaySection, "Unit", platform::FromQString(cUnit->currentText()));
    core::WriteIniBool(kElevationDisplaySection, "Rolled", WinRoller1->Roller());
}

void TfmElevationDisplay::Timer1Timer()
{
    Timer1->stop();
    WinRoller1->SetRoller(core::ReadIniBool(kElevationDisplaySection, "Rolled", true));
}

bool TfmElevationDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (mapview::MapKeyDown(key->key(), key->modifiers(), mapview::MapKeysOff::WhileNightVision)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfmElevationDisplay::ShowElevation(const std::string& fileName, const std::string& resolution, double elevation)
{
    if (!core::TheSettings().ElevationSettings.UseElevation) {
        cElevation->SetCaption(tr("Off"));
        cFileName->SetCaption({});
        cResolution->SetCaption({});
        return;
    }
    if (elevation == data::kNoElevation) {
        cElevation->SetCaption(QStringLiteral("???"));
        cFileName->SetCaption({});
        cResolution->SetCaption({});
        return;
    }
    if (cUnit->currentIndex() == 1) elevation *= kElevationDisplayFeetPerMetre;  // "Meters", then "Feet"
    cElevation->SetCaption(platform::ToQString(core::FormatFixed(elevation, 15, 0)));
    // The file's name as the scan listed it: a "\" there is a letter of the name.
    cFileName->SetCaption(platform::PathToQString(std::filesystem::path(fileName).filename().string()));
    cResolution->SetCaption(platform::ToQString(resolution));
}

}  // namespace elevation
