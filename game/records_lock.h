// One game per records file: a game holds an advisory lock on the directory
// it runs in for as long as it runs. Two games in one directory would each
// write their own totals over the other's.
//
// The lock is flock on the directory itself, not on the records file, so the
// renames of a save never lose it; the kernel drops it with the process, so
// no stale lock is ever left behind. POSIX only.
#pragma once
#include <string>
#include <utility>

namespace venmora::records_lock {

class DirectoryLock {
public:
    enum class State {
        Held,         // this process holds it
        Busy,         // another game holds it
        Unavailable,  // no lock could be taken at all (error says why)
    };

    // Tries once, without waiting.
    static DirectoryLock take(const char* dir);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&&) = delete;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();  // lets go

    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    DirectoryLock(State state, int fd, std::string error) : state_(state), fd_(fd), error_(std::move(error)) {}
    State state_;
    int fd_;
    std::string error_;
};

// The current directory as an absolute path, for telling the player where.
std::string currentDirectory();

}  // namespace venmora::records_lock
