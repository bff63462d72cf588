// Windows-1252 <-> QString through the engine's code page tables.
#include "platform/ui/qt_text.h"

#include "platform/cp1252.h"

namespace platform {

QString ToQString(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString LiteralCaption(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace platform
