// Fuzz target: every line of the input through both WP+ text readers (waypoints and
// track points) and the degree-minute readers.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/wp_text_file.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        app::ResetAllState();
        return true;
    }();
    (void)initialised;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(text, line)) {
        data::WpTextWaypoint w;
        data::ParseWpTextWaypoint(line, 45000.5, w);
        data::WpTextTrackPoint p;
        data::ParseWpTextTrackPoint(line, 45000.5, p);
        data::ParseDegMinText(line);
        data::ParseDegMinSecText(line);
    }
    return 0;
}
