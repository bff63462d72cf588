// Windows-1252 <-> QString through the engine's code page tables; paths through Qt's file-name codec.
#include "platform/ui/qt_text.h"

#include "platform/cp1252.h"

#include <QFile>

namespace platform {

QString ToQString(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

std::string FrameTextFromQString(const QString& text)
{
    std::string codePage, refused;
    const std::string utf8 = text.toStdString();
    return Utf8ToCp1252Exact(utf8, codePage, refused) ? codePage : utf8;
}

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString LiteralCaption(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace platform
