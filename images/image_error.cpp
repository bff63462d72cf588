// The reason of the last failed image read.
#include "images/image_error.h"

namespace images {

namespace {
std::string lastError;
}

void SetImageError(const std::string& reason) { lastError = reason; }
void ClearImageError() { lastError.clear(); }
const std::string& LastImageError() { return lastError; }

}  // namespace images
