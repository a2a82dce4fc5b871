// The records of both modes and their file, "deta.zef" in the current directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "form1.h"
#include "records_file.h"

namespace venmora {
namespace records_file {
namespace {

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

Loaded load(const char* path) {
    Loaded out;
    // Non-blocking, so that a fifo by that name cannot hang the start.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return out;  // the first run
        out.status = Loaded::Unreadable;
        out.reason = std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.status = Loaded::Unreadable;
        out.reason = "not a regular file";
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
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMaxFileBytes) break;
    }
    ::close(fd);

    if (text.size() > kMaxFileBytes) {
        out.status = Loaded::Damaged;
        out.reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return out;
    }
    out.parsed = parse(text);
    if (out.parsed.whole()) {
        out.status = Loaded::Whole;
        return out;
    }
    out.status = Loaded::Damaged;
    if (out.parsed.garbage)
        out.reason = "value " + std::to_string(out.parsed.stored + 1) + " is not a whole number";
    else if (out.parsed.stored < kCount)
        out.reason = "only " + std::to_string(out.parsed.stored) + " of " + std::to_string(kCount) + " values";
    else
        out.reason = "a value outside 0 to " + std::to_string(kMaxValue);
    return out;
}

std::string save(const char* path, const char* tempPath, const Values& values) {
    const std::string line = format(values);

    // A leftover from a save that died halfway goes first; a directory by that
    // name stays, and the exclusive create below then reports it.
    ::unlink(tempPath);
    const int fd = ::open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errnoText((std::string("creating ") + tempPath).c_str());

    std::string error;
    // The new file keeps the old one's permissions, so a save never widens them.
    struct stat old {};
    if (::stat(path, &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errnoText((std::string("setting the permissions of ") + tempPath).c_str());

    std::size_t done = 0;
    while (error.empty() && done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText((std::string("writing ") + tempPath).c_str());
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0) error = errnoText((std::string("flushing ") + tempPath).c_str());
    if (::close(fd) != 0 && error.empty()) error = errnoText((std::string("closing ") + tempPath).c_str());
    if (error.empty() && std::rename(tempPath, path) != 0)
        error = errnoText((std::string("renaming ") + tempPath + " to " + path).c_str());
    if (!error.empty()) {
        ::unlink(tempPath);
        return error;
    }

    // Make the rename itself durable. Some file systems refuse to sync a
    // directory; the new file is in place by now either way.
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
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
    const records_file::Values values{wins[1],  wins[2],       losses[1],     losses[2], draws[1],
                                      draws[2], beststreak[1], beststreak[2], streak[1], streak[2]};
    const std::string error = records_file::save(records_file::kFileName, records_file::kTempName, values);
    // The game plays on either way; the old file is still whole.
    if (!error.empty())
        std::fprintf(stderr, "venmora: could not save the records to %s (%s); the previous file is unchanged\n",
                     records_file::kFileName, error.c_str());
}

void Form1::readrecords() {
    using records_file::Loaded;
    namespace fs = std::filesystem;
    fileno = std::to_string(freeFileNumber());
    const Loaded got = records_file::load(records_file::kFileName);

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

    // The next save would replace what could not be read whole, so a copy of it
    // goes aside now, while the original still stands.
    if (got.status == Loaded::Damaged) {
        std::error_code ec;
        fs::copy_file(records_file::kFileName, records_file::kBadName, fs::copy_options::overwrite_existing, ec);
        if (ec)
            std::fprintf(stderr, "venmora: %s could not be read whole (%s), and keeping a copy as %s failed (%s)\n",
                         records_file::kFileName, got.reason.c_str(), records_file::kBadName, ec.message().c_str());
        else
            std::fprintf(stderr, "venmora: %s could not be read whole (%s); a copy is kept as %s\n",
                         records_file::kFileName, got.reason.c_str(), records_file::kBadName);
    } else if (got.status == Loaded::Unreadable) {
        // A regular file we may not read can still be moved out of the save's way.
        std::error_code ec;
        const bool regular = fs::is_regular_file(fs::symlink_status(records_file::kFileName, ec));
        if (regular) fs::rename(records_file::kFileName, records_file::kBadName, ec);
        if (regular && !ec)
            std::fprintf(stderr, "venmora: could not read %s (%s); it was moved aside to %s\n",
                         records_file::kFileName, got.reason.c_str(), records_file::kBadName);
        else
            std::fprintf(stderr, "venmora: could not read %s (%s); the records start from 0\n",
                         records_file::kFileName, got.reason.c_str());
    }
}

}  // namespace venmora
