// Publishing fixes to subscribers.
#include "gps/position_source.h"

#include <algorithm>

namespace gps {

int PositionSource::Subscribe(Subscriber subscriber)
{
    const int id = nextId_++;
    subscribers_.push_back({id, std::move(subscriber)});
    return id;
}

void PositionSource::Unsubscribe(int id)
{
    std::erase_if(subscribers_, [id](const Entry& e) { return e.id == id; });
}

void PositionSource::Publish(const Fix& fix)
{
    // Ids, not entries: a subscriber may change the list while it runs.
    std::vector<int> ids;
    ids.reserve(subscribers_.size());
    for (const Entry& e : subscribers_) ids.push_back(e.id);
    for (int id : ids) {
        const auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == subscribers_.end()) continue;
        const Subscriber call = it->call;  // a copy: the entry may go while it runs
        call(fix);
    }
}

PositionSource& ReceiverPositions()
{
    // No reset: the subscriptions of live windows and links; each subscriber ends its own
    static PositionSource source;
    return source;
}

}  // namespace gps
