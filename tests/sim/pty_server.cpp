// The pseudo-terminal server of the simulated devices.
#include "tests/sim/pty_server.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// poll() on a terminal first moves the bytes the other side wrote into its queue
// (FIONREAD alone can miss bytes still on their way), so a zero wait is exact.
bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

}  // namespace

PtyServer::PtyServer(Respond respond, Idle idle) : respond_(std::move(respond)), idle_(std::move(idle))
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    // Holding the slave open keeps the master from seeing a hang-up between clients.
    slaveKeep_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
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

void PtyServer::WithLock(const std::function<void()>& fn)
{
    std::lock_guard<std::mutex> guard(lock_);
    while (Pass()) {
    }
    fn();
}

bool PtyServer::Pass()
{
    bool read = false;
    char buffer[512];
    while (Readable(master_)) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        read = true;
        outbox_ += respond_(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    if (idle_) outbox_ += idle_();
    while (!outbox_.empty()) {
        const ssize_t n = write(master_, outbox_.data(), outbox_.size());
        if (n > 0)
            outbox_.erase(0, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;  // the program's queue is full: the rest goes once it reads
    }
    return read;
}

void PtyServer::Settle()
{
    std::lock_guard<std::mutex> guard(lock_);
    while (Pass()) {
    }
    Readable(slaveKeep_);  // the answer reaches the program's queue now
}

std::size_t PtyServer::Unread() const
{
    int queued = 0;
    ioctl(slaveKeep_, FIONREAD, &queued);
    return outbox_.size() + static_cast<std::size_t>(std::max(queued, 0));
}

void PtyServer::Serve()
{
    while (!stop_) {
        short events = POLLIN;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!outbox_.empty()) events |= POLLOUT;
        }
        pollfd p{master_, events, 0};
        poll(&p, 1, 20);
        std::lock_guard<std::mutex> guard(lock_);
        Pass();
    }
}

}  // namespace sim
