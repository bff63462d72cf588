// The Qt side of the importers' windows and commands.
#include "mapmaking/ui/import_window_host.h"

#include <QApplication>

#include "core/command_registry.h"
#include "data/vector_file_options.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/import_support.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "core/string_helpers.h"

namespace mapmaking {

namespace {

class QtImportWindows final : public ImportWindows {
public:
    int ShowImportDefaults(const std::string& imageFileName) override
    {
        TfmDRGdefaults window(QApplication::activeWindow());
        window.SetFileLabel(core::ExtractFileName(imageFileName));
        return window.exec();
    }
    void ShowChartOptions() override { ShowBsbOptions(QApplication::activeWindow()); }
};

// The options of a vector file: the defaults window with the vector caption; its close has
// taken the choice into the import defaults, whether or not the settings could keep it.
int ShowVectorFileOptions(data::VectorFileKind kind, const std::string& fileName, data::VectorFileOptions& options)
{
    ImportDefaults().DrgDefaultDatum.clear();
    ImportDefaults().DrgDefaultZone.clear();
    TfmDRGdefaults window(QApplication::activeWindow());
    const int result = window.ShowForVectorFile(static_cast<int>(kind), fileName);
    if (result == ImportDefaultsOk) options = VectorFileOptionsOf(ImportDefaults());
    return result;
}

}  // namespace

void InstallImportWindowHost()
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static QtImportWindows windows;
    InstallImportWindows(&windows);
    data::SetShowVectorOptionsHook(ShowVectorFileOptions);
}

void RegisterMapImportCommands()
{
    core::RegisterCommand("USGSDRGMaps1Click", [] { ImportUsgsDrgMap(); });
    core::RegisterCommand("SingleBSBChart1Click", [] { ImportSingleBsbChart(); });
}

}  // namespace mapmaking
