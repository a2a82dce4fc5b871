// The lock that keeps a second game out of a directory in play.
#include "records_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace venmora::records_lock {

DirectoryLock DirectoryLock::take(const char* dir) {
    // Without O_CLOEXEC a program started from this process would inherit the descriptor and could
    // keep the lock held after the game ends.
    const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {State::Unavailable, -1, std::string("could not open ") + dir + " to lock it: " + std::strerror(errno)};
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return {State::Held, fd, {}};
    // Saved first, since close may overwrite errno, which both returns below depend on.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return {State::Busy, -1, {}};
    return {State::Unavailable, -1, std::string("could not lock ") + dir + ": " + std::strerror(err)};
}

// Leaves -1 behind, so the moved-from object's destructor cannot close the descriptor and drop the
// lock; its state() still reads as before.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string currentDirectory() {
    std::string path(4096, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        // The path did not fit: 4096 bytes become 8192, then 16384, until it does.
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

}  // namespace venmora::records_lock
