// While it lives the process may write no more than `bytes` into any file, as on a full
// disk: a write past them fails (SIGXFSZ ignored, as the shell's "ulimit -f" leaves a
// program that ignores it). What is said on standard output and error meanwhile is held
// and comes out once files take writes again, so a run whose output goes to a file keeps
// it. Keep it around the steps that should fail.
#pragma once

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

// Standard output or error held in memory and written out when the holder ends: while no
// file takes a write, a run whose output goes to a file would lose what the program and
// the test's checks say.
class HeldOutput {
public:
    explicit HeldOutput(int fd) : fd_(fd)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        std::fflush(nullptr);
        saved_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        ::dup2(ends[1], fd_);
        ::close(ends[1]);
        read_ = ends[0];
        drain_ = std::thread([this] { Drain(); });
    }
    ~HeldOutput()
    {
        if (read_ < 0) return;
        std::fflush(nullptr);
        ::dup2(saved_, fd_);
        ::close(saved_);
        stopping_ = true;
        drain_.join();
        ::close(read_);
        for (std::size_t done = 0; done < held_.size();) {
            const ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) done += static_cast<std::size_t>(n);
        }
    }
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

private:
    // Takes what comes until the holder ends and nothing more is waiting. The end is not
    // told by the pipe's closing: a process started meanwhile may hold its writing end.
    void Drain()
    {
        char buffer[4096];
        for (;;) {
            const bool last = stopping_;
            pollfd ready{read_, POLLIN, 0};
            if (::poll(&ready, 1, last ? 0 : 20) > 0) {
                const ssize_t n = ::read(read_, buffer, sizeof buffer);
                if (n > 0) {
                    held_.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0) return;
            } else if (last) {
                return;
            }
        }
    }

    int fd_;
    int saved_ = -1;
    int read_ = -1;
    std::atomic<bool> stopping_{false};
    std::string held_;
    std::thread drain_;
};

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
    // Held before the limit is set, written out after it is lifted.
    HeldOutput output_{STDOUT_FILENO};
    HeldOutput errors_{STDERR_FILENO};
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

}  // namespace testsupport
