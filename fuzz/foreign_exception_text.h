// A message box that shows the text of an exception the program did not throw for the user
// stops the run as a crash would: a library's failure (a conversion out of range, an access
// past an end, memory exhausted) that a handler puts in front of the user, alone or inside
// a longer message, hides the fault behind it. The dialog services of the fuzz targets run
// the check for each box, while the handler that shows it still holds the exception.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

// The failures the program throws for the user to read: the plain run-time error of its
// file routines, and its own kinds derived from it (a conversion, a file or settings write,
// a database file, a calibration). The standard library's kinds, all of namespace std, are
// faults when their text reaches a box: out_of_range and invalid_argument of a conversion,
// bad_alloc, a filesystem, regex or system error...
inline bool ThrownForTheUser(const std::exception& error)
{
    if (!dynamic_cast<const std::runtime_error*>(&error)) return false;
    if (typeid(error) == typeid(std::runtime_error)) return true;
    // The names are mangled: a type of namespace std is "St..." ("NSt..." when nested).
    const std::string_view name = typeid(error).name();
    return !name.starts_with("St") && !name.starts_with("NSt");
}

// Stops when the box's text holds the text of the exception being handled and the program
// did not throw it for the user.
inline void StopOnForeignExceptionText(const std::string& text)
{
    const std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        const std::string what = error.what();
        if (what.empty() || text.find(what) == std::string::npos || ThrownForTheUser(error)) return;
        std::fprintf(stderr, "a message box shows the text of %s (\"%s\"): %s\n", typeid(error).name(), what.c_str(),
                     text.c_str());
        std::abort();
    } catch (...) {
    }
}
