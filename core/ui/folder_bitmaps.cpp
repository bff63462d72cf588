// The folder's entries through the shared lister, each image read from the file's bytes.
#include "core/ui/folder_bitmaps.h"

#include "core/string_helpers.h"
#include "platform/folder_walk.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace core {

std::vector<FolderBitmap> FolderBitmaps(const std::string& folder)
{
    std::vector<FolderBitmap> bitmaps;
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    for (const platform::FolderEntry& entry : entries) {
        if (!entry.regular) continue;
        const std::string& name = entry.name;
        if (UpperCaseText(std::filesystem::path(name).extension().string()) != ".BMP") continue;
        std::ifstream in(platform::PathInFolder(folder, name), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        QImage image = QImage::fromData(QByteArray::fromStdString(bytes));
        if (!image.isNull()) bitmaps.push_back({name, std::move(image)});  // one that does not read is left out
    }
    return bitmaps;
}

}  // namespace core
