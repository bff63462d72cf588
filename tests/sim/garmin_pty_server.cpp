// The simulated Garmin receiver on a pseudo-terminal.
#include "tests/sim/garmin_pty_server.h"

namespace sim {

// Joins a simulated receiver to the pseudo-terminal server. One callback feeds the host's bytes in
// and returns the answer, the other yields a position frame once 100 ms have passed. Later changes
// to what they share go through the server's lock.
GarminPtyServer::GarminPtyServer(Product product)
    : receiver_(std::move(product)),
      server_([this](std::string_view bytes) { return receiver_.Feed(bytes); },
              [this] {
                  const std::int64_t now = streamClock_.load()->TickCount();
                  if (!receiver_.pvtOn || pvtRecord_.empty() || now < nextPvt_) return std::string();
                  nextPvt_ = now + 100;
                  return receiver_.NextPvtFrame(pvtRecord_);
              })
{}

void GarminPtyServer::WithReceiver(const std::function<void(GarminReceiver&)>& fn)
{
    server_.WithLock([&] { fn(receiver_); });
}

void GarminPtyServer::SetPvtRecord(const std::string& d800)
{
    server_.WithLock([&] { pvtRecord_ = d800; });
}

PtyClock& GarminPtyServer::UseFakeClock()
{
    server_.WithLock([&] {
        streamClock_ = &clock_;
        // The old due time was read from another clock; the minimum makes a record due at once.
        nextPvt_ = std::numeric_limits<std::int64_t>::min();
    });
    return clock_;
}

}  // namespace sim
