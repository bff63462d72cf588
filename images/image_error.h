// Why the last image read failed, in words for the user ("the file is truncated" ...).
// Readers set it when they refuse a file; the image loader adds it to its message.
#pragma once

#include <string>

namespace images {

void SetImageError(const std::string& reason);
void ClearImageError();
const std::string& LastImageError();

}  // namespace images
