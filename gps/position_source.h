// The position seam: every source of live or simulated positions publishes Fix values
// through a PositionSource, and every consumer (the moving map, navigation, windows)
// subscribes to one. A consumer therefore handles the receiver, the exchange file,
// another program's sentences, the simulator and the Garmin position stream alike.
//
// Rules of a source:
// - Publish runs on the user-interface thread, synchronously, calling the subscribers in
//   the order they subscribed; the Fix is only valid during the call.
// - A subscriber may subscribe or unsubscribe (itself or others) during a publish: the
//   running publish keeps calling the subscribers it started with, except those that
//   unsubscribed meanwhile.
// - A Fix that carries speed or course but no position (a VTG sentence) is a velocity
//   update; consumers that need a position check Fix::Has(Fix::Position).
#pragma once

#include "gps/fix.h"

#include <functional>
#include <vector>

namespace gps {

class PositionSource {
public:
    using Subscriber = std::function<void(const Fix&)>;

    virtual ~PositionSource() = default;

    // Returns the subscription's id (never 0).
    int Subscribe(Subscriber subscriber);
    void Unsubscribe(int id);
    bool HasSubscribers() const { return !subscribers_.empty(); }

    void Publish(const Fix& fix);

private:
    struct Entry {
        int id;
        Subscriber call;
    };
    std::vector<Entry> subscribers_;
    int nextId_ = 1;
};

// The positions of the receiver link: every fix decoded by the NMEA input (serial
// receiver, NMEA simulator, "mmfile.dat", sentences from another program) and the Garmin
// position records. Positions are in the receiver's datum.
PositionSource& ReceiverPositions();

// A subscription that ends with its owner.
class PositionSubscription {
public:
    PositionSubscription() = default;
    PositionSubscription(PositionSource& source, PositionSource::Subscriber subscriber)
        : source_(&source), id_(source.Subscribe(std::move(subscriber)))
    {
    }
    ~PositionSubscription() { Reset(); }
    PositionSubscription(const PositionSubscription&) = delete;
    PositionSubscription& operator=(const PositionSubscription&) = delete;
    void Reset()
    {
        if (source_) source_->Unsubscribe(id_);
        source_ = nullptr;
    }

private:
    PositionSource* source_ = nullptr;
    int id_ = 0;
};

}  // namespace gps
