// Fuzz target: QuoVadis calibration file text through the key reader and the point layouts,
// under the program's guard of a command (a failure thrown for the user, such as an image
// name holding a NUL, ends the input); point numbers must stay inside the table and no
// layout may make more than 30 points.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/exception_handler.h"
#include "fuzz/answering_dialogs.h"
#include "mapmaking/quovadis_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AnsweringDialogs dialogs;
    const std::string text(reinterpret_cast<const char*>(data), size);
    mapmaking::TCalFile cal;
    bool parsed = false;
    if (!core::RunShowingFailure([&] { parsed = mapmaking::ParseCalText(text, "/cal", cal); }) || !parsed) return 0;
    if (cal.twipsX < 1 || cal.twipsY < 1) std::abort();
    const auto points = mapmaking::LayoutCalPoints(cal);
    if (points.size() > std::size_t(mapmaking::CalFilePoints)) std::abort();
    for (const char* name : {"lon_0", "lat_0", "x_0", "h"}) mapmaking::CalParamValue(name, cal.projParams);
    return 0;
}
