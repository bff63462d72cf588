// The test programs' own pwrite, which the program's code calls in place of the C library's:
// it passes every write through, and takes from the room while a NoRoomToOverwrite lives.
#include "tests/support/no_room_to_overwrite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<long long> roomLeft{-1};  // bytes still to be written; -1: no limit

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset)
{
    const long long left = roomLeft.load();
    if (left == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
    }
    if (left > 0) count = std::min(count, static_cast<size_t>(left));
    const long written = ::syscall(SYS_pwrite64, fd, bytes, count, offset);
    if (written > 0 && left > 0) roomLeft -= written;
    return written;
}

namespace testsupport {

NoRoomToOverwrite::NoRoomToOverwrite(std::size_t room) { roomLeft = static_cast<long long>(room); }

NoRoomToOverwrite::~NoRoomToOverwrite() { roomLeft = -1; }

}  // namespace testsupport
