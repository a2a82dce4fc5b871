#include "data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace venmora {
namespace {

// Pictures are read on several threads at once: strerror's buffer is shared.
std::string reasonOf(int code) {
    char buf[128];
    return ::strerror_r(code, buf, sizeof buf);
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// A descriptor of a regular file, or -1 with `error` set. `size` is its size.
int openRegular(const std::string& file, off_t& size, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = reasonOf(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = reasonOf(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "it is " + kindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block anyway; a blocking descriptor keeps
    // the stdio and libpng reads that follow free of EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = st.st_size;
    return fd;
}

}  // namespace

std::FILE* openDataFile(const std::string& file, std::string& error) {
    off_t size = 0;
    const int fd = openRegular(file, size, error);
    if (fd < 0) return nullptr;
    std::FILE* in = ::fdopen(fd, "rb");
    if (!in) {
        error = reasonOf(errno);
        ::close(fd);
    }
    return in;
}

bool readDataFile(const std::string& file, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                  std::string& error) {
    bytes.clear();
    off_t size = 0;
    const int fd = openRegular(file, size, error);
    if (fd < 0) return false;
    auto tooLarge = [&](unsigned long long n) {
        error = "it is " + std::to_string(n) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        ::close(fd);
        return false;
    };
    if (static_cast<unsigned long long>(size) > maxBytes) return tooLarge(static_cast<unsigned long long>(size));
    // The file may change while it is read: never more than the cap, whatever fstat said.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) return tooLarge(got);
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reasonOf(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

}  // namespace venmora
