// Pseudo-terminal pair for the receiver tests (posix_openpt, raw line discipline).
#include "tests/support/gps_pty.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

// Opens the master side, unlocks the slave and keeps its path for the program to open. The slave
// is set to raw mode, so bytes pass both ways without echo, line buffering or changes to line
// ends. Send and the two receiving methods all work on the master, and bytes not yet read wait
// there for the next call. If no pair can be made, the test is marked failed and the path stays
// empty.
GpsPty::GpsPty()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    path_ = ptsname(master_);
    slaveKeep_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    tcgetattr(slaveKeep_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slaveKeep_, TCSANOW, &tio);
}

GpsPty::~GpsPty()
{
    if (slaveKeep_ >= 0) close(slaveKeep_);
    if (master_ >= 0) close(master_);
}

// A write may take only part of the bytes, so the loop goes on from where the last one stopped; an
// interrupted write is tried again.
void GpsPty::Send(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            ADD_FAILURE() << "pseudo-terminal write failed";
            return;
        }
    }
}

std::string GpsPty::Receive(std::size_t count, int timeoutMs)
{
    using namespace std::chrono;
    const auto end = steady_clock::now() + milliseconds(timeoutMs);
    std::string got;
    while (got.size() < count) {
        // With no time left what has come is still taken.
        const auto left = std::max<long long>(0, duration_cast<milliseconds>(end - steady_clock::now()).count());
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            // A poll that ends early goes round again, and the loop stops only after a look with
            // no time left. With a timeout of 0 and 4 bytes waiting for a count of 10, the first
            // pass takes the 4 and the second finds nothing and ends.
            if (left == 0) break;
            continue;
        }
        char buf[512];
        const ssize_t n = read(master_, buf, sizeof buf);
        // A read takes up to 512 bytes whatever is still wanted, so the result can be longer than
        // count.
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

std::string GpsPty::ReceiveUntil(const std::string& end, int timeoutMs)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    std::string got;
    // The tail of all bytes so far is compared, so an ending split over two reads is found: "AB"
    // and then "C" satisfies "BC".
    while (!got.ends_with(end)) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        // Unlike Receive, this takes no last look once the time is up, so a timeout of 0 reads
        // nothing.
        if (left <= 0) break;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[512];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

}  // namespace testsupport
