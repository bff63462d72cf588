// Fuzz target: a map data file opened as File > Load Map opens it in the running program,
// then its map pane painted offscreen through the map renderer as the main window paints it:
// the image, the features with their symbols, the comments and the grids the file sets. The
// program starts once as it starts (app::StartMainWindow, which joins every seam), in a
// scratch folder that holds a small image for the maps to name ("map.bmp"). Events go through
// the program's application object, whose guard shows a failure that leaves a handler: a
// paint never asks the user anything, so a box shown while the pane paints stops the target.
#include "app/program_state.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/globals.h"
#include "core/ui/program_application.h"
#include "data/map_opening.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/small_bitmap.h"
#include "mapview/ui/map_pane.h"
#include "platform/program_folder.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct PaintedProgram {
    std::string folder = FuzzScratchSubfolder("mappaint");
    std::string maps = folder + "/Maps";
    std::string runtime = folder + "/runtime";
    AnsweringDialogs dialogs;
    core::ProgramApplication* application = nullptr;
    app::TfmMainForm* form = nullptr;

    PaintedProgram()
    {
        // The user's folders and the settings in the scratch folder; the help's start pages
        // off, as they would wait for a user. The runtime folder is private, as the program
        // interface and Qt require of it (else Qt makes one of its own beside the scratch
        // folder, which the replay does not remove).
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QByteArray::fromStdString(folder));
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::filesystem::create_directories(maps);
        WriteFuzzFile(maps + "/map.bmp", SmallBitmapBytes());
        WriteFuzzFile(folder + "/trovim.ini", "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n");
        platform::SetExecutableFolder(folder);
        static int argc = 1;
        static char name[] = "map_paint_fuzz";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process: the windows outlive every input.
        application = new core::ProgramApplication(argc, argv);
        app::ResetAllState();
        app::ProgramStart start;
        start.dialogs = &dialogs;
        form = app::StartMainWindow(start);
        if (!form || !mapview::ActiveMapPane()) {
            std::fprintf(stderr, "map_paint_fuzz: the program did not start\n");
            std::abort();
        }
        dialogs.saveFile = folder + "/saved.map";
        dialogs.folder = folder;
    }
};

}  // namespace

// The font library keeps its configuration for the life of the process, as the program does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PaintedProgram& program = *new PaintedProgram;
    const std::string mapFile = program.maps + "/input.map";
    if (!WriteFuzzFile(mapFile, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    program.dialogs.openFile = mapFile;
    data::OpenMap(mapFile);
    // The main window painted whole, the map pane's boxes through the renderer.
    program.form->resize(640, 480);
    const int boxes = program.dialogs.boxes;
    const QImage painted = program.form->grab().toImage();
    if (painted.isNull() || program.dialogs.boxes != boxes) {
        std::fprintf(stderr, "map_paint_fuzz: the main window %s\n",
                     painted.isNull() ? "painted nothing" : "showed a box while it painted");
        std::abort();
    }
    QApplication::processEvents();
    return 0;
}
