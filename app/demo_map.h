// The demo map a first start opens, as the user's own copy.
#pragma once

#include <string>

namespace app {

// The user's copy of the installed demo map: the map and every file beside it are copied
// into dataFolder + "/demo" when that copy's map is not there yet, so that saving from the
// demo never writes into the program's own files. The installed map when no copy can be
// made; empty when there is no installed demo.
std::string UserDemoMap(const std::string& installedDemoMap, const std::string& dataFolder);

}  // namespace app
