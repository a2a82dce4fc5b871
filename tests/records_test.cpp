// The records: counting matches into them, their file, and what happens when
// the file is missing, damaged or cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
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
    // Nearly consecutive numbers interleaved between the modes make a swapped pair visible in the
    // file, and 32767 and 0 take both ends of the range through the round trip.
    setRecords(writer, 1, {101, 103, 105, 107, 109});
    setRecords(writer, 2, {102, 104, 106, 32767, 0});
    writer.hozon();
    // Array by array, mode 1 before mode 2; not grouped by mode.
    EXPECT_EQ(readFile("deta.zef"), "101,102,103,104,105,106,107,32767,109,0\r\n");
    EXPECT_FALSE(fs::exists("deta.zef.tmp"));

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

TEST_F(RecordsFile, ALeftoverTempFileFromACrashIsReplaced) {
    writeFile("deta.zef", "1,1,1,1,1,1,1,1,1,1\r\n");
    // The leftover must be overwritten, not appended to and not taken as a reason to refuse the
    // save. The draw in mode 2 then raises the sixth number from 1 to 2.
    writeFile("deta.zef.tmp", "half a li");
    Form1 form(host, testing::fixturePictures());
    form.readrecords();
    form.recorddraw(2);
    form.hozon();
    EXPECT_EQ(readFile("deta.zef"), "1,1,1,1,1,2,1,1,1,1\r\n");
    EXPECT_FALSE(fs::exists("deta.zef.tmp"));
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
    // A file inside keeps the directory from being replaced by a rename, and its content shows
    // afterwards that nothing was touched.
    writeFile("deta.zef/keep", "x");
    Form1 form(host, testing::fixturePictures());
    ::testing::internal::CaptureStderr();
    form.readrecords();
    form.recordwin(1);
    form.hozon();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{1, 0, 0, 1, 1}));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;  // one for the read, one for the save
    EXPECT_TRUE(fs::is_directory("deta.zef"));
    EXPECT_EQ(readFile("deta.zef/keep"), "x");
    EXPECT_FALSE(fs::exists("deta.zef.tmp"));
    EXPECT_FALSE(fs::exists("deta.zef.bad"));
}

// --- Saves that fail ----------------------------------------------------------

TEST_F(RecordsFile, SaveThatCannotCreateItsNewFileLeavesTheOldOneWhole) {
    const std::string old = "7,0,0,0,0,0,7,0,7,0\r\n";
    writeFile("deta.zef", old);
    fs::create_directory("deta.zef.tmp");  // root can write anywhere, but not a file over a directory
    Form1 form(host, testing::fixturePictures());
    form.readrecords();
    // Makes the records in memory differ from the file, so a save that got through would be
    // noticed: losses becomes 1 and the streak drops from 7 to 0.
    form.recordloss(1);
    ::testing::internal::CaptureStderr();
    form.hozon();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile("deta.zef"), old);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("deta.zef.tmp"), std::string::npos) << err;
    // The game goes on with the records it holds.
    EXPECT_EQ(recordsOf(form, 1), (ModeRecords{7, 1, 0, 7, 0}));

    // With the obstacle gone the same form saves again, which shows that the failed attempt lost
    // no counts and left nothing that blocks a later save.
    fs::remove("deta.zef.tmp");
    form.hozon();
    EXPECT_EQ(readFile("deta.zef"), "7,0,1,0,0,0,7,0,0,0\r\n");
}

// A disk that fills up halfway through the line: the file-size limit makes the
// second write fail the way a full disk would, for root too.
TEST_F(RecordsFile, SaveThatFailsHalfwayThroughTheLineLeavesTheOldOneWhole) {
    const std::string old = "9,9,9,9,9,9,9,9,9,9\r\n";
    writeFile("deta.zef", old);
    Form1 form(host, testing::fixturePictures());
    form.readrecords();
    form.recordwin(2);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write return an error that hozon can report, so this must come before the limit
    // is lowered and be undone only after the limit is back.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit drops, so it can be raised again without privileges. Six bytes cut the
    // line after its first few numbers.
    tight.rlim_cur = 6;
    // The limit holds for gtest's own capture file too, so stderr goes to a pipe.
    int pipeFds[2];
    // Nothing reads the pipe until hozon has returned, so the message has to fit in the pipe's
    // buffer; one line does.
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int oldStderr = ::dup(2);
    ::dup2(pipeFds[1], 2);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    form.hozon();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // Anything still buffered must go out while descriptor 2 is the pipe. After that both write
    // ends, descriptor 2 and pipeFds[1], have to be gone before the read loop, which would
    // otherwise wait forever for the end of the data.
    std::fflush(stderr);
    ::dup2(oldStderr, 2);
    ::close(oldStderr);
    ::close(pipeFds[1]);
    std::string err;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);

    EXPECT_EQ(readFile("deta.zef"), old);
    EXPECT_FALSE(fs::exists("deta.zef.tmp"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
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
    // Here the temporary file can be written in full and only the last step fails, so the message
    // names the renaming and the finished temporary file has to be removed.
    EXPECT_NE(err.find("renaming"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("deta.zef.tmp"));
    EXPECT_EQ(readFile("deta.zef/keep"), "x");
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
