// Windows-1252 <-> QString through the engine's code page tables; paths through Qt's file-name codec.
#include "platform/ui/qt_text.h"

#include "platform/api_link.h"
#include "platform/api_paths.h"
#include "platform/cp1252.h"

#include <QFile>

namespace platform {

QString ToQString(const std::string& cp1252) { return QString::fromStdString(ShownTextToUtf8(cp1252)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

namespace {

// Calls take(field, last) for each TAB-separated field of a clipboard text, and gives back
// the line end that ends the text (CR LF, LF or CR, as ApiPayloadText drops it; none where a
// zero follows it), which the clipboard keeps: it ends the last field's line, no part of its
// name, and a posted command reads that field without it.
template <class Take>
std::string ForEachField(const std::string& text, Take take)
{
    const std::string fields = text.ends_with('\0') ? text : ApiPayloadText(text);
    for (std::size_t start = 0;;) {
        const std::size_t tab = fields.find('\t', start);
        take(fields.substr(start, tab - start), tab == std::string::npos);
        if (tab == std::string::npos) return text.substr(fields.size());
        start = tab + 1;
    }
}

}  // namespace

std::string FrameTextFromQString(const QString& text)
{
    std::string frame;
    const std::string lineEnd = ForEachField(text.toStdString(), [&frame](const std::string& field, bool last) {
        // A text field's letter the code page lacks must not turn the field's other letters,
        // or another field's, into their UTF-8 bytes.
        if (std::string codePage, refused; Utf8ToCp1252Exact(field, codePage, refused))
            frame += codePage;
        else
            frame += !HoldsNul(field) && PathFromFrameText(field) == field ? field : Utf8ToCp1252(field);
        if (!last) frame += '\t';
    });
    return frame + lineEnd;
}

QString QStringFromFrameText(const std::string& text)
{
    std::string letters;
    const std::string lineEnd = ForEachField(text, [&letters](const std::string& field, bool last) {
        const std::string path = HoldsNul(field) ? std::string() : PathFromFrameText(field);
        letters += !HoldsNul(field) && IsUtf8(path) ? path : Cp1252ToUtf8(field);
        if (!last) letters += '\t';
    });
    return QString::fromStdString(letters + lineEnd);
}

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString LiteralCaption(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace platform
