// Reading and writing the shared keys of the settings file through their rows.
#include "core/settings_keys.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "platform/profile_file.h"

namespace core {

// Turns key rows into reads and writes of the settings file, either value by value through the
// settings store or on a document the caller holds. Rows supply section, name and default; for a
// text marked as translated the default goes through ResourceString at read time, since the row
// itself is a compile-time constant. DefaultText is the one place that makes this choice, so both
// ways of reading agree.
std::string DefaultText(const TextKey& key) { return key.translated ? ResourceString(key.def) : key.def; }

bool ReadSetting(const FlagKey& key) { return ReadIniBool(key.section, key.name, key.def); }
int ReadSetting(const NumberKey& key) { return ReadIniInteger(key.section, key.name, key.def); }
std::string ReadSetting(const TextKey& key) { return ReadIniString(key.section, key.name, DefaultText(key)); }
bool ReadSetting(const FlagKey& key, bool def) { return ReadIniBool(key.section, key.name, def); }
int ReadSetting(const NumberKey& key, int def) { return ReadIniInteger(key.section, key.name, def); }
// The given default is passed on as it stands, without the lookup that DefaultText does for a
// translated row.
std::string ReadSetting(const TextKey& key, const std::string& def) { return ReadIniString(key.section, key.name, def); }

void WriteSetting(const FlagKey& key, bool value) { WriteIniBool(key.section, key.name, value); }
void WriteSetting(const NumberKey& key, int value) { WriteIniInteger(key.section, key.name, value); }
void WriteSetting(const TextKey& key, const std::string& value) { WriteIniString(key.section, key.name, value); }

bool ReadSetting(const platform::ProfileDocument& doc, const FlagKey& key)
{
    return doc.ReadBool(key.section, key.name, key.def);
}

int ReadSetting(const platform::ProfileDocument& doc, const NumberKey& key)
{
    return doc.ReadInteger(key.section, key.name, key.def);
}

std::string ReadSetting(const platform::ProfileDocument& doc, const TextKey& key)
{
    return doc.ReadString(key.section, key.name, DefaultText(key));
}

std::string ReadSetting(const platform::ProfileDocument& doc, const TextKey& key, const std::string& def)
{
    return doc.ReadString(key.section, key.name, def);
}

// The writes to a document change only that document; the caller has to save it, as SaveFormBounds
// does after its four values.
void WriteSetting(platform::ProfileDocument& doc, const FlagKey& key, bool value)
{
    doc.WriteBool(key.section, key.name, value);
}

void WriteSetting(platform::ProfileDocument& doc, const NumberKey& key, int value)
{
    doc.WriteInteger(key.section, key.name, value);
}

void WriteSetting(platform::ProfileDocument& doc, const TextKey& key, const std::string& value)
{
    doc.WriteString(key.section, key.name, value);
}

}  // namespace core
