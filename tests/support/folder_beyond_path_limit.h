// A folder that no listing by its path reaches, for the superuser too: a chain of
// sub-folders whose path passes the system's length limit (PATH_MAX). It is made and removed
// through folder handles, which the limit does not bind.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class FolderBeyondPathLimit {
public:
    // The chain under parent, of names of 200 letters, down to the first folder whose path
    // with a trailing "/" passes the limit, and one more below it.
    explicit FolderBeyondPathLimit(const std::string& parent)
    {
        const std::string name(200, 'd');
        int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
        std::string path = parent;
        while (fd >= 0) {
            handles_.push_back(fd);
            if (mkdirat(fd, name.c_str(), 0755) != 0) break;
            path += "/" + name;
            if (!first_.empty()) return;
            if (path.size() + 1 >= PATH_MAX) first_ = path;
            fd = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        }
        Remove();
        throw std::runtime_error("the folder chain cannot be made under " + parent);
    }
    ~FolderBeyondPathLimit() { Remove(); }
    FolderBeyondPathLimit(const FolderBeyondPathLimit&) = delete;
    FolderBeyondPathLimit& operator=(const FolderBeyondPathLimit&) = delete;

    // The first folder of the chain that cannot be listed by its path.
    const std::string& Unlistable() const { return first_; }

private:
    void Remove()
    {
        const std::string name(200, 'd');
        for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
            unlinkat(*it, name.c_str(), AT_REMOVEDIR);
            close(*it);
        }
        handles_.clear();
    }

    std::vector<int> handles_;  // parent, then each folder of the chain but the last
    std::string first_;
};

}  // namespace testsupport
