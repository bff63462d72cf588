// The Qt side of the importers' windows and commands.
#include "mapmaking/ui/import_window_host.h"

#include <QApplication>

#include "core/command_registry.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/import_support.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "core/string_helpers.h"

namespace mapmaking::ui {

namespace {

class QtImportWindows final : public ImportWindows {
public:
    int ShowImportDefaults(const std::string& imageFileName) override
    {
        TfmDRGdefaults window(QApplication::activeWindow());
        window.SetFileLabel(app::ExtractFileName(imageFileName));
        return window.exec();
    }
    void ShowChartOptions() override
    {
        TfmBSBoptions window(QApplication::activeWindow());
        window.exec();
    }
};

}  // namespace

void InstallImportWindowHost()
{
    static QtImportWindows windows;
    InstallImportWindows(&windows);
}

void RegisterMapImportCommands()
{
    app::RegisterCommand("USGSDRGMaps1Click", [] { ImportUsgsDrgMap(); });
    app::RegisterCommand("SingleBSBChart1Click", [] { ImportSingleBsbChart(); });
}

}  // namespace mapmaking::ui
