// The pseudo-terminal server of the simulated devices.
#include "tests/sim/pty_server.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

PtyServer::PtyServer(std::function<std::string(std::string_view)> feed, std::function<std::string()> idle)
    : feed_(std::move(feed)), idle_(std::move(idle))
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    // Holding the slave open keeps the master from seeing a hang-up between clients.
    slaveKeep_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    tcgetattr(slaveKeep_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slaveKeep_, TCSANOW, &tio);
    thread_ = std::thread([this] { Serve(); });
}

PtyServer::~PtyServer()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (slaveKeep_ >= 0) close(slaveKeep_);
    if (master_ >= 0) close(master_);
}

void PtyServer::Locked(const std::function<void()>& fn)
{
    std::lock_guard<std::mutex> guard(lock_);
    fn();
}

void PtyServer::Serve()
{
    auto send = [this](const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size() && !stop_) {
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EINTR && errno != EAGAIN)
                return;
        }
    };
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        std::string out;
        if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard<std::mutex> guard(lock_);
                out = feed_(std::string_view(buffer, static_cast<std::size_t>(n)));
            }
        }
        if (idle_) {
            std::lock_guard<std::mutex> guard(lock_);
            out += idle_();
        }
        if (!out.empty()) send(out);
    }
}

}  // namespace sim
