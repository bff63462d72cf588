// The one boundary between engine text (Windows-1252 bytes) and Qt strings.
#pragma once

#include <QString>
#include <string>

namespace platform {

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);
// A caption shown as it is on a button, check box or group box: each ampersand doubled,
// so that the toolkit does not take it for a key mark.
QString LiteralCaption(QString caption);

}  // namespace platform
