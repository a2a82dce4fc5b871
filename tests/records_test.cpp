// The records: counting matches into them, their file, and what happens when
// the file is missing, damaged or cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "records_file.h"
#include "temp_dir.h"

namespace venmora {
namespace {

namespace fs = std::filesystem;
using records_file::Values;
using testing::FakeHost;

// The names in a directory, sorted: what a save or a start-up left behind.
std::vector<std::string> entries(const fs::path& dir = ".") {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs fn with writes limited to `limit` bytes a file, the way a full disk
// fails them, for root too; returns what it wrote to stderr. The limit holds
// for gtest's own capture file as well, so stderr goes to a pipe meanwhile.
template <typename Fn>
std::string stderrUnderFileSizeLimit(rlim_t limit, Fn fn) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return "getrlimit failed";
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = limit;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    std::fflush(stderr);
    const int oldStderr = ::dup(2);
    ::dup2(pipeFds[1], 2);
    ::setrlimit(RLIMIT_FSIZE, &tight);
    fn();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    std::fflush(stderr);
    ::dup2(oldStderr, 2);
    ::close(oldStderr);
    ::close(pipeFds[1]);
    std::string err;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    return err;
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Exercises the records from counting to disk and back. The record methods change Form1's arrays
// in memory, hozon writes them as one line of ten numbers by way of deta.zef.tmp, and readrecords
// loads that line through the parser at start-up. ModeRecords gathers one mode's slots from the
// five arrays so that a test can set or compare them in one step, while Values holds the same
// numbers in file order. The file tests run in a fresh directory because the records file is
// opened by its bare name.
struct ModeRecords {
    int wins, losses, draws, best, streak;
    friend bool operator==(const ModeRecords&, const ModeRecords&) = default;
    friend std::ostream& operator<<(std::ostream& os, const ModeRecords& r) {
        return os << r.wins << "W " << r.losses << "L " << r.draws << "D best " << r.best << " streak " << r.streak;
    }
};

ModeRecords recordsOf(const Form1& f, int m) {
    return {f.wins[m], f.losses[m], f.draws[m], f.beststreak[m], f.streak[m]};
}

Values valuesOf(const Form1& f) {
    return {f.wins[1],  f.wins[2],       f.losses[1],    f.losses[2], f.draws[1],
            f.draws[2], f.beststreak[1], f.beststreak[2], f.streak[1], f.streak[2]};
}

// The arrays hold 16-bit values, so the ints given here must not go above 32767 or the casts would
// change them.
void setRecords(Form1& f, int m, const ModeRecords& r) {
    f.wins[m] = static_cast<std::int16_t>(r.wins);
    f.losses[m] = static_cast<std::int16_t>(r.losses);
    f.draws[m] = static_cast<std::int16_t>(r.draws);
    f.beststreak[m] = static_cast<std::int16_t>(r.best);
    f.streak[m] = static_cast<std::int16_t>(r.streak);
}

// --- Counting ---------------------------------------------------------------

struct CountCase {
    const char* name;
    ModeRecords before;
    const char* matches;  // w won, l lost, d drawn, in order
    ModeRecords after;
};

// gtest prints a failing parameter through this operator, so the report shows the case name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.name; }

class Counting : public ::testing::TestWithParam<std::tuple<CountCase, int>> {};

TEST_P(Counting, ChangesOnlyTheRecordsOfItsMode) {
    const auto& [c, mode] = GetParam();
    FakeHost host;
    Form1 form(host, testing::fixturePictures());
    // Maps mode 1 to 2 and 2 to 1. The other mode and the unused slot 0 both get the sentinel,
    // whose five numbers differ, so a write to the wrong slot or the wrong array shows.
    const int other = 3 - mode;
    const ModeRecords sentinel{11, 12, 13, 14, 9};
    setRecords(form, mode, c.before);
    setRecords(form, other, sentinel);
    setRecords(form, 0, sentinel);

    const auto m = static_cast<std::int16_t>(mode);
    for (const char* p = c.matches; *p; ++p) {
        if (*p == 'w') form.recordwin(m);
        if (*p == 'l') form.recordloss(m);
        if (*p == 'd') form.recorddraw(m);
    }
    EXPECT_EQ(recordsOf(form, mode), c.after);
    EXPECT_EQ(recordsOf(form, other), sentinel);
    EXPECT_EQ(recordsOf(form, 0), sentinel);
}

// In RunLossDrawWin three wins take streak and best to 3, the loss sets the streak to 0, the draw
// leaves it there and the last win makes it 1, with best still 3. In StreakReachesTop the first
// win reaches 32767 and the second leaves streak and best there, while wins, counted separately,
// goes from 40 to 42.
INSTANTIATE_TEST_SUITE_P(
    Records, Counting,
    ::testing::Combine(
        ::testing::Values(
            CountCase{"FirstWin", {0, 0, 0, 0, 0}, "w", {1, 0, 0, 1, 1}},
            // A loss breaks the run but keeps the best; a draw neither lengthens nor breaks it.
            CountCase{"RunLossDrawWin", {0, 0, 0, 0, 0}, "wwwldw", {4, 1, 1, 3, 1}},
            CountCase{"DrawKeepsRun", {2, 0, 0, 2, 2}, "dw", {3, 0, 1, 3, 3}},
            CountCase{"LevelWithBestLeavesIt", {5, 1, 0, 2, 1}, "w", {6, 1, 0, 2, 2}},
            CountCase{"PastBestRaisesBoth", {5, 1, 0, 2, 1}, "ww", {7, 1, 0, 3, 3}},
            // A file may hold a best below the run; the next win brings it up.
            CountCase{"BestBelowStreakFromFile", {0, 0, 0, 2, 5}, "w", {1, 0, 0, 6, 6}},
            // The top of 16 bits holds instead of wrapping to negative.
            CountCase{"WinsAtTopStay", {32767, 0, 0, 32767, 32767}, "w", {32767, 0, 0, 32767, 32767}},
            CountCase{"LossesAtTopStay", {0, 32767, 0, 4, 4}, "l", {0, 32767, 0, 4, 0}},
            CountCase{"DrawsAtTopStay", {0, 0, 32767, 0, 0}, "dd", {0, 0, 32767, 0, 0}},
            CountCase{"StreakReachesTop", {40, 0, 0, 32766, 32766}, "ww", {42, 0, 0, 32767, 32767}}),
        ::testing::Values(1, 2)),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) + "_Mode" + std::to_string(std::get<1>(p.param));
    });

// --- The file round trip ------------------------------------------------------

class RecordsFile : public testing::InFreshDir {
protected:
    FakeHost host;
};

TEST_F(RecordsFile, FirstWonMatchWritesOneLineInArrayOrder) {
    Form1 form(host, testing::fixturePictures());
    form.recordwin(1);
    form.hozon();
    // File order is wins, losses, draws, best and streak, each for mode 1 and then mode 2. One win
    // in mode 1 therefore sets the first, seventh and ninth numbers.
    EXPECT_EQ(readFile("deta.zef"), "1,0,0,0,0,0,1,0,1,0\r\n");
    EXPECT_EQ(form.fileno, "1");
}

TEST_F(RecordsFile, WhatHozonWritesReadrecordsReadsBack) {
    Form1 writer(host, testing::fixturePictures());
    setRecords(writer, 1, {101, 103, 105, 107, 109});
    setRecords(writer, 2, {102, 104, 106, 32767, 0});
    writer.hozon();
    // Array by array, mode 1 before mode 2; not grouped by mode.
    EXPECT_EQ(readFile("deta.zef"), "101,102,103,104,105,106,107,32767,109,0\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});

    Form1 reader(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    reader.readrecords();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(recordsOf(reader, 1), recordsOf(writer, 1));
    EXPECT_EQ(recordsOf(reader, 2), recordsOf(writer, 2));
    EXPECT_EQ(reader.fileno, "1");
    EXPECT_FALSE(fs::exists("deta.zef.bad"));
}

TEST_F(RecordsFile, MissingFileIsTheFirstRunAndSaysNothing) {
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{0, 0, 0, 0, 0}));
    EXPECT_EQ(recordsOf(form, 2), (ModeRecords{0, 0, 0, 0, 0}));
    // A missing file is not damage: nothing is set aside, and reading does not create the file
    // either. An empty file is treated differently, as the Empty case further down shows.
    EXPECT_FALSE(fs::exists("deta.zef.bad"));
    EXPECT_FALSE(fs::exists("deta.zef"));
}

TEST_F(RecordsFile, SavingKeepsTheOldFilesPermissions) {
    writeFile("deta.zef", "1,1,1,1,1,1,1,1,1,1\r\n");
    // Owner-only access differs from what a newly created file gets under a common umask. Since a
    // save puts a new file in place of the old one, the mode has to be carried over. The numbers
    // do not matter here; the form never reads them.
    fs::permissions("deta.zef", fs::perms::owner_read | fs::perms::owner_write);
    Form1 form(host, testing::fixturePictures());
    form.hozon();
    EXPECT_EQ(fs::status("deta.zef").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RecordsFile, NoModeButOneAndTwoIsCounted) {
    Form1 form(host, testing::fixturePictures());
    // Slot 0 exists but belongs to no mode, and -1 would index before the arrays, so the three
    // methods have to turn such modes away before touching an element.
    for (const std::int16_t m : {std::int16_t{0}, std::int16_t{3}, std::int16_t{-1}}) {
        form.recordwin(m);
        form.recordloss(m);
        form.recorddraw(m);
    }
    for (int m = 0; m < 3; ++m) EXPECT_EQ(recordsOf(form, m), (ModeRecords{0, 0, 0, 0, 0})) << m;
}

// --- Files written by hand, or half-written ------------------------------------

struct FileCase {
    const char* name;
    // A std::string and not a char pointer, because the Binary case starts with a zero byte and
    // needs its explicit length.
    std::string content;
    Values want;   // the ten values as read
    bool damaged;  // kept aside as deta.zef.bad, with a line on stderr
};

std::ostream& operator<<(std::ostream& os, const FileCase& c) { return os << c.name; }

// InFreshDir already brings the gtest Test base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ReadingFiles : public testing::InFreshDir, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ReadingFiles, StartUpTakesWhatItCanAndKeepsADamagedFile) {
    const FileCase& c = GetParam();
    writeFile("deta.zef", c.content);
    FakeHost host;
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    const std::string err = ::testing::internal::GetCapturedStderr();

    // Listed in file order, so the result can be compared directly with the wanted numbers and
    // with what format writes from them.
    const Values got{form.wins[1],       form.wins[2],       form.losses[1], form.losses[2], form.draws[1],
                     form.draws[2],      form.beststreak[1], form.beststreak[2], form.streak[1], form.streak[2]};
    EXPECT_EQ(got, c.want);
    for (const auto* a : {form.wins, form.losses, form.draws, form.beststreak, form.streak}) EXPECT_EQ(a[0], 0);

    if (c.damaged) {
        // The copy must match byte for byte, including whatever the parser could not use.
        EXPECT_EQ(readFile("deta.zef.bad"), c.content);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("deta.zef.bad"), std::string::npos) << err;
        // The first save replaces the file; the copy stays as it was.
        form.hozon();
        // The save writes the numbers as they were taken in: AboveRange, read with 40000, is saved
        // with 32767 in second place.
        EXPECT_EQ(readFile("deta.zef"), records_file::format(c.want));
        EXPECT_EQ(readFile("deta.zef.bad"), c.content);
    } else {
        EXPECT_EQ(err, "");
        EXPECT_FALSE(fs::exists("deta.zef.bad"));
        // Reading a whole file must not rewrite it, so even the one-number-a-line layout stays as
        // it was until a save.
        EXPECT_EQ(readFile("deta.zef"), c.content);
    }
}

// Two kinds of damage are handled differently. A token that is no whole number ends the reading,
// so Garbage keeps 4 and 5 and leaves zeros even where later tokens are numbers, and 3.5 is not
// taken as 3. A whole number out of range is pulled to 0 or 32767 and reading goes on, so
// AboveRange still gets its numbers from 3 to 10.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadingFiles,
    ::testing::Values(
        FileCase{"Commas", "1,2,3,4,5,6,7,8,9,10\r\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        FileCase{"PaddedColumns", " 1  2  3  4  5  6  7  8  9  10 \r\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        FileCase{"OneToALine", "1\n2\n3\n4\n5\r\n6\r\n7\n8\n9\n10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        FileCase{"AtTheTop", "32767,0,0,0,0,0,32767,0,32767,0\r\n", {32767, 0, 0, 0, 0, 0, 32767, 0, 32767, 0}, false},
        FileCase{"Empty", "", {}, true},
        FileCase{"Short", "4,5,6\r\n", {4, 5, 6, 0, 0, 0, 0, 0, 0, 0}, true},
        FileCase{"Garbage", "4,5,six,7,8,9,1,2,3,4\r\n", {4, 5, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        FileCase{"Binary", std::string("\x00\x01\x02", 3), {}, true},
        FileCase{"Fraction", "1,2,3.5,4,5,6,7,8,9,10\r\n", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        FileCase{"AboveRange", "1,40000,3,4,5,6,7,8,9,10\r\n", {1, 32767, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        FileCase{"Negative", "1,2,-3,4,5,6,7,8,9,10\r\n", {1, 2, 0, 4, 5, 6, 7, 8, 9, 10}, true},
        FileCase{"Huge", "99999999999999999999999,2,3,4,5,6,7,8,9,10", {32767, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RecordsFile, AFileTooLargeToBeOursIsKeptAsideAndNotRead) {
    // Ten good numbers followed by blanks would parse as whole, so the zeros expected below show
    // that the size alone turns the file away. The 22 bytes of the line put it past the limit.
    const std::string big = "1,2,3,4,5,6,7,8,9,10\r\n" + std::string(records_file::kMaxFileBytes, ' ');
    writeFile("deta.zef", big);
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{0, 0, 0, 0, 0}));
    EXPECT_EQ(readFile("deta.zef.bad"), big);
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
}

TEST_F(RecordsFile, ADirectoryInPlaceOfTheFileNeitherStopsStartUpNorIsTouched) {
    fs::create_directory("deta.zef");
    writeFile("deta.zef/keep", "x");
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    form.recordwin(1);
    form.hozon();
    form.hozon();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{1, 0, 0, 1, 1}));
    // Said once, at start-up; the saves then leave it alone.
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("will not save"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory("deta.zef"));
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});
    EXPECT_EQ(entries("deta.zef"), std::vector<std::string>{"keep"});
}

// --- Saves that fail ----------------------------------------------------------

// deta.zef linked into a synced folder that has gone away (unmounted, say):
// the new file cannot be made, and the old one is whole when it comes back.
TEST_F(RecordsFile, SaveThatCannotCreateItsNewFileLeavesTheOldOneWhole) {
    const std::string old = "7,0,0,0,0,0,7,0,7,0\r\n";
    fs::create_directory("sync");
    writeFile("sync/deta.zef", old);
    fs::create_symlink("sync/deta.zef", "deta.zef");
    Form1 form(host, testing::fixturePictures());
    form.readrecords();
    form.recordloss(1);
    fs::rename("sync", "sync.away");
    ::testing::internal::CaptureStderr();
    form.hozon();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("sync/deta.zef"), std::string::npos) << err;
    // The game goes on with the records it holds.
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{7, 1, 0, 7, 0}));

    fs::rename("sync.away", "sync");
    EXPECT_EQ(entries("sync"), std::vector<std::string>{"deta.zef"});
    EXPECT_EQ(readFile("sync/deta.zef"), old);
    form.hozon();
    EXPECT_EQ(readFile("sync/deta.zef"), "7,0,1,0,0,0,7,0,0,0\r\n");
}

// A disk that fills up halfway through the line: the file-size limit makes the
// second write fail the way a full disk would, for root too.
TEST_F(RecordsFile, SaveThatFailsHalfwayThroughTheLineLeavesTheOldOneWhole) {
    const std::string old = "9,9,9,9,9,9,9,9,9,9\r\n";
    writeFile("deta.zef", old);
    Form1 form(host, testing::fixturePictures());
    form.readrecords();
    form.recordwin(2);
    const std::string err = stderrUnderFileSizeLimit(6, [&] { form.hozon(); });
    EXPECT_EQ(readFile("deta.zef"), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("writing"), std::string::npos) << err;
}

TEST_F(RecordsFile, SaveThatCannotRenameRemovesItsNewFile) {
    // A non-empty directory by the file's name cannot be renamed over.
    fs::create_directory("deta.zef");
    writeFile("deta.zef/keep", "x");
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.hozon();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("renaming"), std::string::npos) << err;
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});
    EXPECT_EQ(readFile("deta.zef/keep"), "x");
}

// --- A records file linked from elsewhere ---------------------------------------

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points at
    const char* target;                                       // the file at the end of the links
    const char* content;                                      // its bytes, or nullptr: not there
    Values want;                                              // read at start-up
};

std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

class LinkedFile : public testing::InFreshDir, public ::testing::WithParamInterface<LinkCase> {};

// Saving goes through the links: they stay links, and the file at their end
// holds the new line.
TEST_P(LinkedFile, IsReadAndSavedThroughItsLinks) {
    const LinkCase& c = GetParam();
    fs::create_directory("sync");
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
    if (c.content) writeFile(c.target, c.content);
    const std::vector<std::string> here = entries(), there = entries("sync");

    FakeHost host;
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    EXPECT_EQ(valuesOf(form), c.want);
    form.recordwin(1);
    form.hozon();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");

    Values saved = c.want;
    saved[0] = static_cast<std::int16_t>(saved[0] + 1);  // wins 1
    saved[8] = static_cast<std::int16_t>(saved[8] + 1);  // streak 1
    saved[6] = std::max(saved[6], saved[8]);             // best 1
    EXPECT_EQ(readFile(c.target), records_file::format(saved));
    for (const auto& [link, to] : c.links) {
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link;
        EXPECT_EQ(fs::read_symlink(link), to) << link;
    }
    // No new file left beside the links or the target, and no damaged copy.
    EXPECT_EQ(entries(), here);
    std::vector<std::string> thereNow = there;
    if (!c.content) thereNow.push_back(fs::path(c.target).filename().string());
    std::sort(thereNow.begin(), thereNow.end());
    EXPECT_EQ(entries("sync"), thereNow);
}

INSTANTIATE_TEST_SUITE_P(
    Records, LinkedFile,
    ::testing::Values(
        LinkCase{"IntoAnotherDirectory", {{"deta.zef", "sync/records.txt"}}, "sync/records.txt",
                 "3,4,5,6,7,8,9,10,2,11\r\n", {3, 4, 5, 6, 7, 8, 9, 10, 2, 11}},
        LinkCase{"ToAFileNotMadeYet", {{"deta.zef", "sync/records.txt"}}, "sync/records.txt", nullptr, {}},
        // A link's relative target is relative to the link's own directory.
        LinkCase{"ThroughTwoLinks",
                 {{"deta.zef", "sync/current"}, {"sync/current", "records.txt"}},
                 "sync/records.txt",
                 "1,2,3,4,5,6,7,8,9,10\r\n",
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        LinkCase{"TwoLinksToAFileNotMadeYet",
                 {{"deta.zef", "sync/current"}, {"sync/current", "records.txt"}},
                 "sync/records.txt",
                 nullptr,
                 {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RecordsFile, AnAbsoluteLinkIsSavedThroughToo) {
    fs::create_directory("sync");
    writeFile("sync/r", "1,2,3,4,5,6,7,8,9,10\r\n");
    const fs::path target = fs::absolute("sync/r");
    fs::create_symlink(target, "deta.zef");
    Form1 form(host, testing::fixturePictures());
    form.readrecords();
    form.recorddraw(2);
    form.hozon();
    EXPECT_EQ(fs::read_symlink("deta.zef"), target);
    EXPECT_EQ(readFile("sync/r"), "1,2,3,4,5,7,7,8,9,10\r\n");
    EXPECT_EQ(entries("sync"), std::vector<std::string>{"r"});
}

// --- Keeping a damaged file aside -----------------------------------------------

struct AsideCase {
    const char* name;
    void (*arrange)();      // what lies beside deta.zef before start-up
    const char* copyName;   // where the copy must go
    void (*untouched)();    // checks that what was there is as it was
};

std::ostream& operator<<(std::ostream& os, const AsideCase& c) { return os << c.name; }

class DamagedCopy : public testing::InFreshDir, public ::testing::WithParamInterface<AsideCase> {
public:
    static void write(const char* name, const char* bytes) { writeFile(name, bytes); }
    static std::string read(const char* name) { return readFile(name); }
};

TEST_P(DamagedCopy, GoesToTheFirstFreeNameAndNeverThroughALink) {
    const AsideCase& c = GetParam();
    const std::string damaged = "4,5,six,7\r\n";
    writeFile("deta.zef", damaged);
    c.arrange();
    FakeHost host;
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find(std::string("kept as ") + c.copyName + "\n"), std::string::npos) << err;
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(c.copyName)));
    EXPECT_EQ(readFile(c.copyName), damaged);
    c.untouched();

    // The save replaces the damaged file; the copy and the rest stay.
    form.hozon();
    EXPECT_EQ(readFile("deta.zef"), "4,5,0,0,0,0,0,0,0,0\r\n");
    EXPECT_EQ(readFile(c.copyName), damaged);
    c.untouched();
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedCopy,
    ::testing::Values(
        AsideCase{"NothingThere", [] {}, "deta.zef.bad", [] {}},
        AsideCase{"BadIsALinkToAnotherFile",
                  [] {
                      DamagedCopy::write("precious", "mine\n");
                      fs::create_symlink("precious", "deta.zef.bad");
                  },
                  "deta.zef.bad.1",
                  [] {
                      EXPECT_EQ(DamagedCopy::read("precious"), "mine\n");
                      EXPECT_EQ(fs::read_symlink("deta.zef.bad"), "precious");
                  }},
        AsideCase{"BadIsALinkToNowhere", [] { fs::create_symlink("planted", "deta.zef.bad"); }, "deta.zef.bad.1",
                  [] {
                      EXPECT_FALSE(fs::exists("planted"));
                      EXPECT_EQ(fs::read_symlink("deta.zef.bad"), "planted");
                  }},
        AsideCase{"BadIsADirectory", [] { fs::create_directory("deta.zef.bad"); }, "deta.zef.bad.1",
                  [] { EXPECT_TRUE(fs::is_empty("deta.zef.bad")); }},
        AsideCase{"EarlierCopies",
                  [] {
                      DamagedCopy::write("deta.zef.bad", "first\n");
                      DamagedCopy::write("deta.zef.bad.1", "second\n");
                  },
                  "deta.zef.bad.2",
                  [] {
                      EXPECT_EQ(DamagedCopy::read("deta.zef.bad"), "first\n");
                      EXPECT_EQ(DamagedCopy::read("deta.zef.bad.1"), "second\n");
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

// A copy of a private file stays private.
TEST_F(RecordsFile, TheCopyKeepsTheDamagedFilesPermissions) {
    writeFile("deta.zef", "1,2\r\n");
    fs::permissions("deta.zef", fs::perms::owner_read | fs::perms::owner_write);
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::status("deta.zef.bad").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A sparse file of 2 GiB costs no disk, but a copy of it would write it all.
// It is moved aside instead: the same file under the next free name.
TEST_F(RecordsFile, AHugeFileIsMovedAsideNotCopied) {
    constexpr off_t kHuge = off_t{2} << 30;
    writeFile("deta.zef", "1,2,3,4,5,6,7,8,9,10\r\n");
    ASSERT_EQ(::truncate("deta.zef", kHuge), 0);
    writeFile("deta.zef.bad", "earlier\n");
    struct stat before {};
    ASSERT_EQ(::stat("deta.zef", &before), 0);

    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("moved aside to deta.zef.bad.1"), std::string::npos) << err;
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{0, 0, 0, 0, 0}));  // not read at all
    struct stat after {};
    ASSERT_EQ(::stat("deta.zef.bad.1", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, kHuge);
    EXPECT_EQ(readFile("deta.zef.bad"), "earlier\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status("deta.zef")));

    form.recordwin(2);
    form.hozon();
    EXPECT_EQ(readFile("deta.zef"), "0,1,0,0,0,0,0,1,0,1\r\n");
}

// Through a link, the file at its end is what moves; the link stays, and the
// save makes a new file where it points.
TEST_F(RecordsFile, AHugeLinkedFileIsMovedAsideAndTheLinkKept) {
    fs::create_directory("sync");
    writeFile("sync/r", "x");
    ASSERT_EQ(::truncate("sync/r", off_t{1} << 20), 0);
    fs::create_symlink("sync/r", "deta.zef");
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("moved aside to deta.zef.bad"), std::string::npos) << err;
    EXPECT_EQ(fs::file_size("deta.zef.bad"), std::uintmax_t{1} << 20);
    form.recorddraw(1);
    form.hozon();
    EXPECT_EQ(fs::read_symlink("deta.zef"), "sync/r");
    EXPECT_EQ(readFile("sync/r"), "0,0,0,0,1,0,0,0,0,0\r\n");
}

// A file the player may not read (root may read anything, so the game runs
// as nobody here): moved aside like a huge one, past an earlier copy.
TEST_F(RecordsFile, AnUnreadableFileIsMovedAsideToo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
    writeFile("deta.zef", "5,5,5,5,5,5,5,5,5,5\r\n");
    fs::permissions("deta.zef", fs::perms::none);
    writeFile("deta.zef.bad", "earlier\n");
    fs::permissions(".", fs::perms::all);
    struct stat before {};
    ASSERT_EQ(::stat("deta.zef", &before), 0);

    Form1 form(host, testing::fixturePictures());
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(pipeFds[1], 2);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
        form.readrecords();
        form.recordwin(1);
        form.hozon();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string err;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("moved aside to deta.zef.bad.1"), std::string::npos) << err;
    struct stat after {};
    ASSERT_EQ(::stat("deta.zef.bad.1", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile("deta.zef.bad.1"), "5,5,5,5,5,5,5,5,5,5\r\n");
    EXPECT_EQ(readFile("deta.zef.bad"), "earlier\n");
    EXPECT_EQ(readFile("deta.zef"), "1,0,0,0,0,0,1,0,1,0\r\n");
}

// --- No copy possible: the file keeps every byte, and the run saves nothing ------

class NoCopyPossible : public RecordsFile {
protected:
    // Start-up, a won match and closing, as the game would run them.
    std::string playAMatch(Form1& form) {
        ::testing::internal::CaptureStderr();
        form.readrecords();
        form.recordwin(1);
        form.hozon();
        std::int16_t cancel = 0;
        form.Form_Unload(cancel);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(NoCopyPossible, ADamagedFileWhoseCopyCannotBeWritten) {
    const std::string damaged = "12,13,14,15,16,17,18,19,x,20\r\n";
    writeFile("deta.zef", damaged);
    Form1 form(host, testing::fixturePictures());
    // The copy fails partway, as on a full disk; the records are then read all the same.
    const std::string readErr = stderrUnderFileSizeLimit(8, [&] { form.readrecords(); });
    EXPECT_EQ(lines(readErr), 1u) << readErr;
    EXPECT_NE(readErr.find("will not save"), std::string::npos) << readErr;
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{12, 14, 16, 18, 0}));
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});  // no half copy left

    ::testing::internal::CaptureStderr();
    form.recordwin(1);
    form.hozon();
    form.hozon();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // said once is enough
    EXPECT_EQ(readFile("deta.zef"), damaged);
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});
}

// Links that go round: nothing there to read, to copy or to move.
TEST_F(NoCopyPossible, LinksInACircle) {
    fs::create_symlink("deta.zef.other", "deta.zef");
    fs::create_symlink("deta.zef", "deta.zef.other");
    Form1 form(host, testing::fixturePictures());
    const std::string err = playAMatch(form);
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("will not save"), std::string::npos) << err;
    EXPECT_EQ(fs::read_symlink("deta.zef"), "deta.zef.other");
    EXPECT_EQ(fs::read_symlink("deta.zef.other"), "deta.zef");
    EXPECT_EQ(entries(), (std::vector<std::string>{"deta.zef", "deta.zef.other"}));
}

// A huge file linked from another file system cannot be renamed beside
// deta.zef; it stays where it is, whole.
TEST_F(NoCopyPossible, AHugeFileOnAnotherFileSystem) {
    struct stat here {}, shm {};
    if (::stat(".", &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string far = "/dev/shm/venmora-huge-XXXXXX";
    const int fd = ::mkstemp(far.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
    fs::create_symlink(far, "deta.zef");
    Form1 form(host, testing::fixturePictures());
    const std::string err = playAMatch(form);
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("nor moved aside"), std::string::npos) << err;
    EXPECT_EQ(fs::file_size(far), std::uintmax_t{1} << 30);
    EXPECT_EQ(fs::read_symlink("deta.zef"), far);
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});
    fs::remove(far);
}

// --- Two savers at once ---------------------------------------------------------

// Two processes saving the same file in a loop (two games sharing a linked
// file, say) never get in each other's way, and a reader only ever finds one
// whole line, never an empty or partial file.
TEST_F(RecordsFile, TwoSaversNeverShareANewFileAndAReaderSeesOnlyWholeLines) {
    writeFile("deta.zef", records_file::format(Values{}));
    constexpr int kSaves = 200;
    std::vector<pid_t> savers;
    for (int who = 1; who <= 2; ++who) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int i = 0; i < kSaves; ++i) {
                Values v{};
                v.fill(static_cast<std::int16_t>(who * 1000 + i));
                if (!records_file::save("deta.zef", v).empty()) ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        savers.push_back(pid);
    }
    int reads = 0, bad = 0;
    std::string lastBad;
    std::vector<int> status(savers.size(), -1);
    for (bool done = false; !done;) {
        const std::string text = readFile("deta.zef");
        ++reads;
        const records_file::Parsed p = records_file::parse(text);
        if (!p.whole() || text != records_file::format(p.values)) {
            ++bad;
            lastBad = text;
        }
        done = true;
        for (std::size_t k = 0; k < savers.size(); ++k) {
            if (status[k] != -1) continue;
            int st = 0;
            if (::waitpid(savers[k], &st, WNOHANG) == savers[k]) status[k] = st;
            else done = false;
        }
    }
    for (const int st : status) EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a saver's saves failed";
    EXPECT_EQ(bad, 0) << bad << " of " << reads << " reads found no whole line; the last: \"" << lastBad << "\"";
    EXPECT_EQ(entries(), std::vector<std::string>{"deta.zef"});
}

// --- The parser on its own ------------------------------------------------------

struct ParseCase {
    // stored counts the numbers taken before reading ended, clamped says that at least one was
    // pulled into range, and garbage says that a token which is no number ended the reading.
    const char* name;
    std::string text;
    Values want;
    std::size_t stored;
    bool clamped, garbage;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

class Parsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, ReadsTheFirstTenNumbersWithTheirTolerance) {
    const ParseCase& c = GetParam();
    const records_file::Parsed p = records_file::parse(c.text);
    EXPECT_EQ(p.values, c.want);
    EXPECT_EQ(p.stored, c.stored);
    EXPECT_EQ(p.clamped, c.clamped);
    EXPECT_EQ(p.garbage, c.garbage);
    // Garbage needs no term of its own: it stops the reading before the tenth number, so stored is
    // already below 10. Text after the tenth is not looked at, which is why TrailingExtrasIgnored
    // counts as whole.
    EXPECT_EQ(p.whole(), c.stored == 10 && !c.clamped);
}

const Values kOneToTen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// DigitsThenLetters drops 12abc entirely and does not keep its 12. ShortWithAClamp turns -32768
// into 0 and goes on to 5, so two numbers are stored, whereas -0 in Signs is a plain 0 and no
// clamp. The byte order mark is a separate literal because its last hex escape would otherwise
// swallow the digit 1. In NulInsideAToken an octal escape ends after three digits, so the 3 is a
// character of its own and the text is 7 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Records, Parsing,
    ::testing::Values(
        ParseCase{"CommasAndBlanksMixed", " 1 , 2,3 ,\t4,5 6\r\n7\n\n8,\r\n9 , 10", kOneToTen, 10, false, false},
        ParseCase{"DoubledCommasAreOneSeparator", "1,,2,3,4,5,6,7,8,9,10", kOneToTen, 10, false, false},
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBF" "1,2,3,4,5,6,7,8,9,10\r\n", kOneToTen, 10, false, false},
        ParseCase{"Signs", "+1,2,3,4,5,6,7,8,9,-0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 10, false, false},
        ParseCase{"LeadingZeros", "0001,2,3,4,5,6,7,8,9,00010", kOneToTen, 10, false, false},
        ParseCase{"TrailingExtrasIgnored", "1,2,3,4,5,6,7,8,9,10,11,junk", kOneToTen, 10, false, false},
        ParseCase{"OnlySeparators", " ,\r\n, ", {}, 0, false, false},
        ParseCase{"LoneSign", "1,-,3", {1}, 1, false, true},
        ParseCase{"DigitsThenLetters", "1,2,12abc,4", {1, 2}, 2, false, true},
        ParseCase{"HexIsNotANumber", "&H10,2", {}, 0, false, true},
        ParseCase{"JustAboveTheTop", "32768,2,3,4,5,6,7,8,9,10", {32767, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, true, false},
        ParseCase{"ShortWithAClamp", "-32768,5", {0, 5}, 2, true, false},
        ParseCase{"NulInsideAToken", std::string("1,2\0003,4", 7), {1}, 1, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RecordsFormat, WritesWhatParseReadsBackWhole) {
    // Stays within 0 to 32767, both ends included, since a number outside would come back clamped
    // and the result would not be whole.
    const Values v{0, 1, 32767, 40, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(records_file::format(v), "0,1,32767,40,5,6,7,8,9,10\r\n");
    const records_file::Parsed p = records_file::parse(records_file::format(v));
    EXPECT_TRUE(p.whole());
    EXPECT_EQ(p.values, v);
}

}  // namespace
}  // namespace venmora
