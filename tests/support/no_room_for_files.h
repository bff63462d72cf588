// While it lives the process may write no byte into a file, as on a full disk: a write
// fails (SIGXFSZ ignored, as the shell's "ulimit -f 0" leaves a program that ignores it).
// Keep it to the steps under test: a test's own output written to a file fails as well.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace testsupport {

class NoRoomForFiles {
public:
    NoRoomForFiles()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

}  // namespace testsupport
