// The records of both modes and their file, "deta.zef" in the current directory.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "form1.h"
#include "records_file.h"

namespace venmora {
namespace records_file {
namespace {

std::string errnoText(const std::string& what, int err) { return what + ": " + std::strerror(err); }
// The error of the call just made (building the text allocates, which leaves errno alone when it succeeds).
std::string errnoText(const std::string& what) { return errnoText(what, errno); }

// The directory part of a path, with its slash ("" for a bare name).
std::string dirPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Makes a rename or a new name durable. Some file systems refuse to sync a
// directory; the change is in place by then either way.
void syncDirectoryOf(const std::string& path) {
    const std::string dir = dirPart(path);
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Six letters or digits, different for every save of every process.
std::string uniqueSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // No entropy yet: the clock and the process still make it unlikely to
        // meet another saver, and the exclusive create below catches it if so.
        static std::uint64_t count = 0;
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++count * 0x9E3779B97F4A7C15ull);
    }
    std::string out;
    for (int k = 0; k < 6; ++k) {
        out += kChars[bits % (sizeof kChars - 1)];
        bits /= sizeof kChars - 1;
    }
    return out;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The n-th name for a damaged copy: path.bad, then path.bad.1, .2, ...
std::string badName(const char* path, int n) {
    std::string name = std::string(path) + ".bad";
    if (n > 0) {
        name += '.';
        name += std::to_string(n);
    }
    return name;
}

// Enough names for anyone's damaged copies; past them something else is wrong.
constexpr int kBadNames = 1000;

}  // namespace

Loaded load(const char* path) {
    Loaded out;
    // Non-blocking, so that a fifo by that name cannot hang the start.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return out;  // the first run, or a link to a file not made yet
        out.status = Loaded::Unreadable;
        out.reason = std::strerror(errno);
        struct stat st {};
        out.regular = ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.status = Loaded::Unreadable;
        out.reason = "not a regular file";
        ::close(fd);
        return out;
    }
    out.mode = st.st_mode & 07777;
    const std::string tooLarge = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        out.status = Loaded::TooLarge;
        out.reason = tooLarge;
        ::close(fd);
        return out;
    }

    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.status = Loaded::Unreadable;
            out.reason = std::strerror(errno);
            out.regular = true;
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMaxFileBytes) break;  // it grew since fstat
    }
    ::close(fd);

    if (text.size() > kMaxFileBytes) {
        out.status = Loaded::TooLarge;
        out.reason = tooLarge;
        return out;
    }
    out.parsed = parse(text);
    if (out.parsed.whole()) {
        out.status = Loaded::Whole;
        return out;
    }
    out.status = Loaded::Damaged;
    out.bytes = std::move(text);
    if (out.parsed.garbage)
        out.reason = "value " + std::to_string(out.parsed.stored + 1) + " is not a whole number";
    else if (out.parsed.stored < kCount)
        out.reason = "only " + std::to_string(out.parsed.stored) + " of " + std::to_string(kCount) + " values";
    else
        out.reason = "a value outside 0 to " + std::to_string(kMaxValue);
    return out;
}

std::string finalName(const std::string& path, std::string& error) {
    std::string name = path;
    // As many links as the kernel itself follows before it gives up.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            if (errno == ENOENT) return name;  // the end of a dangling link: created by the save
            error = errnoText("looking up " + name);
            return {};
        }
        if (!S_ISLNK(st.st_mode)) return name;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(name.c_str(), buf, sizeof buf);
        if (n < 0 || static_cast<std::size_t>(n) == sizeof buf) {
            error = errnoText("reading the link " + name, n < 0 ? errno : ENAMETOOLONG);
            return {};
        }
        const std::string target(buf, static_cast<std::size_t>(n));
        // A relative link is relative to the directory that holds it.
        name = target.front() == '/' ? target : dirPart(name) + target;
    }
    error = errnoText("following the links from " + path, ELOOP);
    return {};
}

std::string save(const char* path, const Values& values) {
    std::string error;
    const std::string target = finalName(path, error);
    if (target.empty()) return error;
    const std::string line = format(values);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + "." + uniqueSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errnoText("creating a new file beside " + target);

    // The new file keeps the old one's permissions, so a save never widens them.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errnoText("setting the permissions of " + temp);
    if (error.empty() && !writeAll(fd, line)) error = errnoText("writing " + temp);
    if (error.empty() && ::fsync(fd) != 0) error = errnoText("flushing " + temp);
    if (::close(fd) != 0 && error.empty()) error = errnoText("closing " + temp);
    if (error.empty() && std::rename(temp.c_str(), target.c_str()) != 0)
        error = errnoText("renaming " + temp + " to " + target);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    syncDirectoryOf(target);
    return {};
}

std::string copyAside(const char* path, const Loaded& loaded, std::string& kept) {
    for (int n = 0; n < kBadNames; ++n) {
        const std::string name = badName(path, n);
        // O_EXCL fails on anything by that name, a link to nowhere too, and so
        // never follows a link.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errnoText("creating " + name);
        }
        std::string error;
        if (::fchmod(fd, loaded.mode != 0 ? loaded.mode : 0600) != 0)
            error = errnoText("setting the permissions of " + name);
        if (error.empty() && !writeAll(fd, loaded.bytes)) error = errnoText("writing " + name);
        if (error.empty() && ::fsync(fd) != 0) error = errnoText("flushing " + name);
        if (::close(fd) != 0 && error.empty()) error = errnoText("closing " + name);
        if (!error.empty()) {
            ::unlink(name.c_str());
            return error;
        }
        syncDirectoryOf(name);
        kept = name;
        return {};
    }
    return "no free name from " + badName(path, 0) + " to " + badName(path, kBadNames - 1);
}

std::string moveAside(const char* path, std::string& kept) {
    std::string error;
    const std::string from = finalName(path, error);
    if (from.empty()) return error;
    for (int n = 0; n < kBadNames; ++n) {
        const std::string name = badName(path, n);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) continue;
            if (errno != EINVAL && errno != ENOSYS) return errnoText("moving " + from + " to " + name);
            // A file system without RENAME_NOREPLACE: a second name, made
            // only where none is, then the first one goes.
            if (::link(from.c_str(), name.c_str()) != 0) {
                if (errno == EEXIST) continue;
                return errnoText("moving " + from + " to " + name);
            }
            if (::unlink(from.c_str()) != 0) {
                const int err = errno;
                ::unlink(name.c_str());
                return errnoText("moving " + from + " to " + name, err);
            }
        }
        syncDirectoryOf(name);
        if (dirPart(from) != dirPart(name)) syncDirectoryOf(from);
        kept = name;
        return {};
    }
    return "no free name from " + badName(path, 0) + " to " + badName(path, kBadNames - 1);
}

}  // namespace records_file

namespace {

// The game never holds a file open between one read or write and the next,
// so the lowest file number is always the free one.
constexpr int freeFileNumber() { return 1; }

// A counter that has reached the top of its 16 bits stays there.
std::int16_t plusOne(std::int16_t v) {
    return v < records_file::kMaxValue ? static_cast<std::int16_t>(v + 1) : records_file::kMaxValue;
}

// Only modes 1 and 2 have records; index 0 is never touched.
bool isMode(std::int16_t mode) { return mode == 1 || mode == 2; }

}  // namespace

void Form1::recordwin(std::int16_t mode) {
    if (!isMode(mode)) return;
    wins[mode] = plusOne(wins[mode]);
    streak[mode] = plusOne(streak[mode]);
    if (streak[mode] > beststreak[mode]) beststreak[mode] = streak[mode];
}

void Form1::recordloss(std::int16_t mode) {
    if (!isMode(mode)) return;
    losses[mode] = plusOne(losses[mode]);
    streak[mode] = 0;
}

void Form1::recorddraw(std::int16_t mode) {
    if (!isMode(mode)) return;
    draws[mode] = plusOne(draws[mode]);
}

void Form1::hozon() {
    fileno = std::to_string(freeFileNumber());
    // A file that could be neither read whole nor kept aside stays as it is:
    // start-up has said so, and this run saves nothing over it.
    if (recordsFileKept_) return;
    const records_file::Values values{wins[1],  wins[2],       losses[1], losses[2], draws[1],
                                      draws[2], beststreak[1], beststreak[2], streak[1], streak[2]};
    const std::string error = records_file::save(records_file::kFileName, values);
    // The game plays on either way; the old file is still whole.
    if (!error.empty())
        std::fprintf(stderr, "venmora: could not save the records to %s (%s); the previous file is unchanged\n",
                     records_file::kFileName, error.c_str());
}

void Form1::readrecords() {
    using records_file::Loaded;
    const char* const file = records_file::kFileName;
    fileno = std::to_string(freeFileNumber());
    const Loaded got = records_file::load(file);

    if (got.status == Loaded::Whole || got.status == Loaded::Damaged) {
        const records_file::Values& v = got.parsed.values;
        wins[1] = v[0];
        wins[2] = v[1];
        losses[1] = v[2];
        losses[2] = v[3];
        draws[1] = v[4];
        draws[2] = v[5];
        beststreak[1] = v[6];
        beststreak[2] = v[7];
        streak[1] = v[8];
        streak[2] = v[9];
    }

    // The next save would replace what could not be read whole, so it goes
    // aside now, while the original still stands: a copy of what was read, or,
    // for a file too large to be ours or one we may not read, the file itself.
    // When neither can be done, the file keeps its bytes and the run saves nothing.
    std::string kept, error, what;
    switch (got.status) {
    case Loaded::Missing:
    case Loaded::Whole:
        return;
    case Loaded::Damaged:
        error = records_file::copyAside(file, got, kept);
        if (error.empty()) {
            std::fprintf(stderr, "venmora: %s could not be read whole (%s); a copy is kept as %s\n", file,
                         got.reason.c_str(), kept.c_str());
            return;
        }
        what = "could not be read whole (" + got.reason + "), and no copy of it could be kept (" + error + ")";
        break;
    case Loaded::TooLarge:
    case Loaded::Unreadable:
        if (got.status == Loaded::Unreadable && !got.regular) {
            // A directory, a fifo, links that go round: nothing to move, and a save must not replace it.
            what = "could not be read (" + got.reason + ")";
            break;
        }
        error = records_file::moveAside(file, kept);
        if (error.empty()) {
            std::fprintf(stderr, "venmora: %s could not be read (%s); it was moved aside to %s\n", file,
                         got.reason.c_str(), kept.c_str());
            return;
        }
        what = "could not be read (" + got.reason + "), nor moved aside (" + error + ")";
        break;
    }
    recordsFileKept_ = true;
    std::fprintf(stderr, "venmora: %s %s; it is left as it is, and this run will not save the records\n", file,
                 what.c_str());
}

}  // namespace venmora
