// Why the last image read failed, in words for the user ("the file is truncated" ...).
// Readers set it when they refuse a file, in English; it is kept in the user's language,
// and the image loader adds it to its message.
#pragma once

#include <string>
#include <vector>

namespace images {

void SetImageError(const std::string& reason);
// A reason with numbered places "%1".. for the values (a file name, a code).
void SetImageError(const std::string& reason, const std::vector<std::string>& values);
void ClearImageError();
const std::string& LastImageError();

}  // namespace images
