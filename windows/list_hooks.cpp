/*
 * Holds the ListHooks in use; installing nullptr brings the idle object back, so TheListHooks can
 * dereference without a test.
 */
#include "windows/list_hooks.h"
#include "platform/hook.h"

namespace windows {
namespace {
IdleListHooks noHooks;
ListHooks* installed = &noHooks;
}  // namespace

ListHooks& TheListHooks() { return *installed; }
namespace {
const platform::HostWatch watchedListHooks{"InstallListHooks", installed, &noHooks};
}  // namespace
void InstallListHooks(ListHooks* hooks) { installed = hooks ? hooks : &noHooks; }

}  // namespace windows
