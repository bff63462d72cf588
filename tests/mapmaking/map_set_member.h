// The map-set importer of a window's form name, as the tests pick one; the program itself
// only walks the whole table to register the windows.
#pragma once

#include "mapmaking/map_set_import.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace testsupport {

inline const mapmaking::MapSetImportMember& MapSetMember(const std::string& formName)
{
    const auto& members = mapmaking::MapSetImportMembers();
    const auto it = std::find_if(members.begin(), members.end(),
                                 [&](const mapmaking::MapSetImportMember& m) { return formName == m.formName; });
    if (it == members.end()) throw std::invalid_argument("no map-set importer " + formName);
    return *it;
}

}  // namespace testsupport
