/*
 * Ties each of the three window classes to the name it is registered under, all freed at close, so
 * nothing kept only in a window outlasts it.
 */
#include "geodesy/ui/registration.h"

#include "core/ui/form_registry.h"
#include "geodesy/ui/datum_dialog.h"
#include "geodesy/ui/edit_position_window.h"
#include "geodesy/ui/user_grid_window.h"

namespace geodesy {

void RegisterWindowsAndCommands()
{
    core::RegisterFormClass<TfmEditPosition>("fmEditPosition", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmPjUser>("fmPjUser", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmDatumDialog>("fmDatumDialog", core::FormLife::FreedAtClose);
}

}  // namespace geodesy
