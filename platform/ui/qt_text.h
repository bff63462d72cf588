// The one boundary between engine text (Windows-1252 bytes) and Qt strings.
#pragma once

#include <QString>
#include <string>

namespace platform {

// Engine text as shown: the letters of a path put in by PathInMessage come out whole.
QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);
// Text for a client of the program interface, field by field (TAB apart): engine text where
// the code page holds every letter of the field; else its UTF-8 where that is read back as
// the same path (PathFromFrameText), the form in which a client sends a name with a letter the
// code page lacks; else (a NUL in it, say) engine text with '?' for such a letter, as any
// text field takes it.
std::string FrameTextFromQString(const QString& text);
// Text from a client of the program interface (the clipboard it sets), field by field: the
// letters the path rule reads in the field (PathFromFrameText), as a client sends any field
// that may be a name; a field holding a NUL, which names nothing, as engine text.
// Both keep the line end that ends the text, and read the last field without it.
QString QStringFromFrameText(const std::string& text);
// A path is the file system's bytes, not engine text: it crosses to and from Qt through
// Qt's file-name codec, so a name with letters beyond ASCII names the same file both ways.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);
// A caption shown as it is on a button, check box or group box: each ampersand doubled,
// so that the toolkit does not take it for a key mark.
QString LiteralCaption(QString caption);

}  // namespace platform
