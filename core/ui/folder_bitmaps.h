// The bitmaps of a folder for the pickers that list them, found and read by the file system's
// own names: Qt's folder listing gives a name that is no UTF-8 back as another name.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace core {

struct FolderBitmap {
    std::string name;  // the file's name as the file system holds it
    QImage image;
};

// The ".bmp" files (the extension in any case) of the folder that read as an image, in the
// order of their names.
std::vector<FolderBitmap> FolderBitmaps(const std::string& folder);

}  // namespace core
