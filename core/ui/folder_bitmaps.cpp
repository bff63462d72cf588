// The folder's entries through std::filesystem, each image read from the file's bytes.
#include "core/ui/folder_bitmaps.h"

#include "core/string_helpers.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace core {

std::vector<FolderBitmap> FolderBitmaps(const std::string& folder)
{
    std::vector<FolderBitmap> bitmaps;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code kind;
        if (!entry.is_regular_file(kind)) continue;
        const std::string name = entry.path().filename().string();
        if (UpperCaseText(entry.path().extension().string()) != ".BMP") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        QImage image = QImage::fromData(QByteArray::fromStdString(bytes));
        if (!image.isNull()) bitmaps.push_back({name, std::move(image)});  // one that does not read is left out
    }
    return bitmaps;
}

}  // namespace core
