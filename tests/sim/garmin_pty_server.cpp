// The simulated Garmin receiver on a pseudo-terminal.
#include "tests/sim/garmin_pty_server.h"

namespace sim {

GarminPtyServer::GarminPtyServer(Product product)
    : receiver_(std::move(product)),
      server_([this](std::string_view bytes) { return receiver_.Feed(bytes); },
              [this] {
                  using Clock = std::chrono::steady_clock;
                  if (!receiver_.pvtOn || pvtRecord_.empty() || Clock::now() < nextPvt_) return std::string();
                  nextPvt_ = Clock::now() + std::chrono::milliseconds(100);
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

}  // namespace sim
