// The height steps of the object tool windows.
#include "windows/ui/tool_window_size.h"

#include "core/ui/form_place.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/ui/window_roller.h"

#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace windows {

namespace {
constexpr int kStep = 20;
}

ToolWindowSize::ToolWindowSize(QWidget& window, std::string section)
    : window_(window), section_(std::move(section)), roller_(new core::TWinRoller(&window))
{
    roller_->SetEnabled(true);
    roller_->SetVisible(false);  // the window's own roll button rolls it: the corner button would lie over it
    core::RestoreFormPlace(window, section_, 100, 100);
    // The height is set after the place is restored, so the value under "Height" wins. It is never
    // less than the strip: at 96 pixels per inch a stored 60 opens at 88, and with nothing stored
    // the window opens at 254.
    window.resize(window.width(), std::max(RolledHeight(), core::ReadSetting(core::WindowPlace(section_.c_str()).Height, 254)));
}

int ToolWindowSize::RolledHeight()
{
    const int ppi = core::Startup().ScreenPixelsPerInch;
    // In whole numbers: 120 pixels per inch gives 120 * 88 / 96 - 1 = 109, while 96 or less gives
    // 88.
    return ppi > 96 ? ppi * 88 / 96 - 1 : 88;
}

bool ToolWindowSize::Rolled() const { return roller_->Roller(); }

void ToolWindowSize::Roll(QToolButton& rollButton, QAbstractButton& larger, QAbstractButton& smaller)
{
    // The strip height has to be known before the switch that rolls the window to it.
    roller_->SetRemainHeight(RolledHeight());
    roller_->SetRoller(!roller_->Roller());
    const bool rolled = roller_->Roller();
    larger.setEnabled(!rolled);
    smaller.setEnabled(!rolled);
    rollButton.setArrowType(rolled ? Qt::DownArrow : Qt::UpArrow);
}

// Called only while unrolled, so the height of the strip itself is not stored by rolling.
void ToolWindowSize::StoreHeight(int height)
{
    window_.resize(window_.width(), height);
    core::WriteSetting(core::WindowPlace(section_.c_str()).Height, height);
}

void ToolWindowSize::Larger()
{
    if (!Rolled()) StoreHeight(window_.height() + kStep);
}

void ToolWindowSize::Smaller()
{
    // The last step is cut short: at 96 pixels per inch a window 100 high goes to 88, not 80.
    if (!Rolled()) StoreHeight(std::max(RolledHeight(), window_.height() - kStep));
}

void ToolWindowSize::SavePosition() const
{
    core::SaveFormPlace(window_, section_);
}

}  // namespace windows
