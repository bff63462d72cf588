// The locale the program runs in: the user's, except for numbers. Every printf-family
// format, strtod and sscanf then writes and reads a decimal point, so no call that was
// missed can put the user's decimal comma into a file, a reply or a library's set-up text.
// The number routines do not rely on it: each writes its point by itself.
#pragma once

namespace platform {

// The user's locale from the environment (as the window system's start-up takes it), with
// numbers in the C form. Called right after the application object is made, and by every
// program that runs the engine without it.
void UseUserLocaleWithPointNumbers();

}  // namespace platform
