// The system's reason for a failed call, as program text to put into a message.
#pragma once

#include <string>

namespace platform {

// strerror's text in the user's language where the code page holds every letter of it;
// otherwise (Cyrillic, Greek, CJK...) the C locale's English text, which the user can read,
// rather than a row of '?'.
std::string SystemReason(int error);

}  // namespace platform
