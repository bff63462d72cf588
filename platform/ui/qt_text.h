// The one boundary between engine text (Windows-1252 bytes) and Qt strings.
#pragma once

#include <QString>
#include <string>

namespace platform {

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);

}  // namespace platform
