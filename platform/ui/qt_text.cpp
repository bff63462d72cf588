// Windows-1252 <-> QString through the engine's code page tables; paths through Qt's file-name codec.
#include "platform/ui/qt_text.h"

#include "platform/api_paths.h"
#include "platform/cp1252.h"

#include <QFile>

namespace platform {

QString ToQString(const std::string& cp1252) { return QString::fromStdString(ShownTextToUtf8(cp1252)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

namespace {

// Calls take(field, last) for each TAB-separated field of text.
template <class Take>
void ForEachField(const std::string& text, Take take)
{
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        take(text.substr(start, tab - start), tab == std::string::npos);
        if (tab == std::string::npos) return;
        start = tab + 1;
    }
}

}  // namespace

std::string FrameTextFromQString(const QString& text)
{
    std::string frame;
    ForEachField(text.toStdString(), [&frame](const std::string& field, bool last) {
        // A text field's letter the code page lacks must not turn the field's other letters,
        // or another field's, into their UTF-8 bytes.
        if (std::string codePage, refused; Utf8ToCp1252Exact(field, codePage, refused))
            frame += codePage;
        else
            frame += !HoldsNul(field) && PathFromFrameText(field) == field ? field : Utf8ToCp1252(field);
        if (!last) frame += '\t';
    });
    return frame;
}

QString QStringFromFrameText(const std::string& text)
{
    std::string letters;
    ForEachField(text, [&letters](const std::string& field, bool last) {
        const std::string path = HoldsNul(field) ? std::string() : PathFromFrameText(field);
        letters += !HoldsNul(field) && IsUtf8(path) ? path : Cp1252ToUtf8(field);
        if (!last) letters += '\t';
    });
    return QString::fromStdString(letters);
}

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString LiteralCaption(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace platform
