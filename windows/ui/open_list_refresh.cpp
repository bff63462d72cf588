// The open object list windows rebuilt after the loaded map changed (see the header).
#include "windows/ui/open_list_refresh.h"

#include "core/ui/form_registry.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/track_point_list_window.h"
#include "windows/ui/waypoint_list_window.h"

#include <QWidget>

namespace windows {

namespace {

// A list that is not on the screen is built afresh when it is shown.
template <class Window>
Window* OpenList(const char* form)
{
    auto* window = dynamic_cast<Window*>(core::FindForm(form));
    return window && window->isVisible() ? window : nullptr;
}

}  // namespace

void RefreshOpenListWindows()
{
    for (const char* form : {"fmMcList", "fmMfList"})
        if (auto* list = OpenList<TfmMapObjectList>(form)) list->RefreshList(false);
    if (auto* list = OpenList<TfmPointList>("fmPointList")) list->RefreshList(true);
    if (auto* list = OpenList<TfmTrackList>("fmTrackList")) list->RefreshList(true);
    if (auto* list = OpenList<TfmEvView>("fmEvView")) list->RefreshList();
    if (auto* list = OpenList<TfmWpView>("fmWpView")) list->RefreshList(true);
}

}  // namespace windows
