// The reason of the last failed image read.
#include "images/image_error.h"

#include "core/globals.h"
#include "platform/state_reset.h"

namespace images {

namespace {
// Holds one reason for the whole program, translated when it is set; LastImageError() returns a
// reference to it, so a later set or clear changes what an earlier caller sees.
std::string lastError;
const platform::StateReset imageErrorReset{"images/image_error", [] { lastError.clear(); }};
}

void SetImageError(const std::string& reason) { lastError = core::ResourceString(reason); }
void SetImageError(const std::string& reason, const std::vector<std::string>& values)
{
    lastError = core::ResourceString(reason, values);
}
void ClearImageError() { lastError.clear(); }
const std::string& LastImageError() { return lastError; }

}  // namespace images
