#include "windows/list_hooks.h"

namespace windows {
namespace {
IdleListHooks noHooks;
ListHooks* installed = &noHooks;
}  // namespace

ListHooks& TheListHooks() { return *installed; }
void InstallListHooks(ListHooks* hooks) { installed = hooks ? hooks : &noHooks; }

}  // namespace windows
