// While it lives the process may write no more than `bytes` into any file, as on a full
// disk: a write past them fails (SIGXFSZ ignored, as the shell's "ulimit -f" leaves a
// program that ignores it). Nothing else of the process may write a file meanwhile, test
// output to a redirected stream included: keep it around the one step that should fail.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace testsupport {

class NoRoomForFiles {
public:
    explicit NoRoomForFiles(rlim_t bytes = 0)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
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
