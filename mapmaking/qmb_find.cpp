// The map-book reference finder (see the header).
#include "mapmaking/qmb_find.h"

namespace mapmaking {

bool FindQmbPosition(const std::string& reference, const std::function<bool(const data::DuzCandidate&)>& accept,
                     data::DuzCandidate& found)
{
    for (const data::DuzCandidate& c : data::DuzCandidates(reference))
        if (accept(c)) {
            found = c;
            return true;
        }
    return false;
}

}  // namespace mapmaking
