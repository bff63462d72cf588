// The function-key presets from a window's key press.
#include "core/ui/function_keys.h"

#include "core/key_commands.h"

#include <Qt>

namespace core {

bool HandleZoomFunctionKey(int qtKey)
{
    if (qtKey < Qt::Key_F2 || qtKey > Qt::Key_F12) return false;
    constexpr int kVirtualF2 = 0x71;
    HandleFunctionKey(kVirtualF2 + (qtKey - Qt::Key_F2));
    return true;
}

}  // namespace core
