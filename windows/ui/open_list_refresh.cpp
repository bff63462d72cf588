// The object list windows rebuilt after the loaded map changed (see the header).
#include "windows/ui/open_list_refresh.h"

#include "core/ui/form_registry.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/track_point_list_window.h"
#include "windows/ui/waypoint_list_window.h"

namespace windows {

namespace {

// Every list window that exists, hidden ones too: not all of them rebuild when shown again.
template <class Window>
Window* ListWindow(const char* form)
{
    return dynamic_cast<Window*>(core::FindForm(form));
}

}  // namespace

void RefreshOpenListWindows()
{
    for (const char* form : {"fmMcList", "fmMfList"})
        if (auto* list = ListWindow<TfmMapObjectList>(form)) list->RefreshList(false);
    if (auto* list = ListWindow<TfmPointList>("fmPointList")) list->RefreshList(true);
    if (auto* list = ListWindow<TfmTrackList>("fmTrackList")) list->RefreshList(true);
    if (auto* list = ListWindow<TfmEvView>("fmEvView")) list->RefreshList();
    if (auto* list = ListWindow<TfmWpView>("fmWpView")) list->RefreshList(true);
}

}  // namespace windows
