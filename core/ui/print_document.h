// The end of a print document, as every printout ends it: a file that did not take the
// document is said, since the printer itself reports success.
#pragma once

namespace platform {
class PrintDevice;
}

namespace core {

// Ends the document on the device; false, after the failed-write message naming the file,
// when the document went to a file that does not hold it.
bool EndPrintDocument(platform::PrintDevice& device);

}  // namespace core
