// Windows-1252 <-> QString through the engine's code page tables; paths through Qt's file-name codec.
#include "platform/ui/qt_text.h"

#include "platform/api_paths.h"
#include "platform/cp1252.h"

#include <QFile>

namespace platform {

QString ToQString(const std::string& cp1252) { return QString::fromStdString(ShownTextToUtf8(cp1252)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

std::string FrameTextFromQString(const QString& text)
{
    const std::string utf8 = text.toStdString();
    std::string frame;
    for (std::size_t start = 0;;) {
        const std::size_t tab = utf8.find('\t', start);
        const std::string field = utf8.substr(start, tab - start);
        // A text field's letter the code page lacks must not turn the field's other letters,
        // or another field's, into their UTF-8 bytes.
        if (std::string codePage, refused; Utf8ToCp1252Exact(field, codePage, refused))
            frame += codePage;
        else
            frame += PathFromFrameText(field) == field ? field : Utf8ToCp1252(field);
        if (tab == std::string::npos) return frame;
        frame += '\t';
        start = tab + 1;
    }
}

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString LiteralCaption(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace platform
