// While it lives, a file changed in place (pwrite, as a file with several names is saved)
// takes room as on a full copy-on-write disk, where bytes written over need new room too:
// once `room` bytes have been written so, every further write fails with "No space left on
// device". Other writes are not limited.
#pragma once

#include <cstddef>

namespace testsupport {

class NoRoomToOverwrite {
public:
    explicit NoRoomToOverwrite(std::size_t room);
    ~NoRoomToOverwrite();
    NoRoomToOverwrite(const NoRoomToOverwrite&) = delete;
    NoRoomToOverwrite& operator=(const NoRoomToOverwrite&) = delete;
};

}  // namespace testsupport
