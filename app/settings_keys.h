// The keys of the settings file that the configuration window writes, as one table:
// each key's section, name, kind and default, and the field its value is written from
// and read into. Reading and writing go through the table, so each key is spelled once.
#pragma once

#include "app/configuration.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class ProfileDocument;
}

namespace app {

// How a key's value is held in the file.
enum class KeyKind {
    Flag,          // bool as 0 or 1
    Integer,       // int in decimal (read also in hexadecimal)
    ItemIndex,     // int item index of a list box; no item (-1) is written as 0
    Text,          // text as it stands
    NumberText,    // text of a box holding an integer, written as that integer (0 for none)
    Tenths,        // real written as a whole number of tenths
    Fixed9,        // real written with 9 decimals
    Fixed2,        // real written with 2 decimals
    DriveLetters,  // the checked entries of the drive list, as their drive letters
};

using KeyField =
    std::variant<std::monostate, bool*, int*, double*, std::string*, std::vector<ConfigBoxes::DriveEntry>*>;
// As the field holds it; the drive letters' default is their text.
using KeyDefault = std::variant<bool, int, double, std::string>;

struct SettingKey {
    const char* section;
    const char* key;
    KeyKind kind;
    KeyDefault def;
    KeyField field;   // written from; reading sets it
    KeyField mirror;  // a setting that reading sets to the same value (the drive letters'
                      // setting: the letters found in the list), or none
};

// Every key the configuration window writes, bound to these boxes and the program's
// settings, in the order a write puts them into a new file.
std::vector<SettingKey> ConfigurationKeys(ConfigBoxes& boxes);

// The key's stored value (its default when absent or not of its kind) into its field and
// mirror.
void ReadKey(const platform::ProfileDocument& doc, const SettingKey& key);
void WriteKey(platform::ProfileDocument& doc, const SettingKey& key);

// The key whose value the field holds.
template <class T>
const SettingKey& KeyOfField(const std::vector<SettingKey>& keys, const T& field)
{
    for (const SettingKey& key : keys) {
        const auto* held = std::get_if<T*>(&key.field);
        if (held && *held == &field) return key;
    }
    throw std::logic_error("no settings key holds this field");
}

}  // namespace app
