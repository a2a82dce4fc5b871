// The records file "deta.zef": one line of ten whole numbers, wins, losses,
// draws, beststreak and streak, each for mode 1 and then mode 2.
//
// The text side (parse, format) is pure and lives here in full, so that the
// fuzz target can build it with its own instrumentation; the file side (load,
// save) is in records.cpp.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace venmora::records_file {

inline constexpr const char* kFileName = "deta.zef";
// A damaged file is kept for its owner as deta.zef.bad, or deta.zef.bad.1,
// .2, ... when earlier copies are there: none is ever replaced.
inline constexpr const char* kBadName = "deta.zef.bad";

inline constexpr std::size_t kCount = 10;
inline constexpr std::int16_t kMaxValue = 32767;
// Ten numbers fit in a hundred bytes; anything this large is not ours.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

// In file order: wins 1, wins 2, losses 1, losses 2, draws 1, draws 2,
// beststreak 1, beststreak 2, streak 1, streak 2.
using Values = std::array<std::int16_t, kCount>;

struct Parsed {
    Values values{};         // every value not read stays 0; all end in 0 to 32767
    std::size_t stored = 0;  // how many values were taken, from the first on
    bool clamped = false;    // some value lay outside 0 to 32767 and was clamped into it
    bool garbage = false;    // reading stopped at something that is not a whole number

    // Ten whole numbers, each already in range: the file can be replaced without loss.
    bool whole() const { return stored == kCount && !clamped; }
};

inline bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// Reads the first ten numbers. Blanks, tabs, commas and line ends all separate
// values, in any number and mix, so one line or several, commas or blanks, read
// alike. A value outside 0 to 32767 is clamped into it and keeps its place;
// anything that is not a whole number (an optional sign and decimal digits)
// ends the reading there. What follows the tenth value is not looked at.
inline Parsed parse(std::string_view text) {
    Parsed out;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";  // editors that add one should not cost the records
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

    std::size_t i = 0;
    while (out.stored < kCount) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !isSeparator(text[i])) ++i;
        std::string_view token = text.substr(start, i - start);

        bool negative = false;
        if (token.front() == '+' || token.front() == '-') {
            negative = token.front() == '-';
            token.remove_prefix(1);
        }
        if (token.empty()) {
            out.garbage = true;
            break;
        }
        long magnitude = 0;
        bool digits = true;
        for (const char c : token) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            // Past the range the exact size no longer matters; stop growing.
            if (magnitude <= kMaxValue) magnitude = magnitude * 10 + (c - '0');
        }
        if (!digits) {
            out.garbage = true;
            break;
        }
        std::int16_t value = 0;
        if (negative && magnitude != 0) {
            out.clamped = true;  // value stays 0
        } else if (magnitude > kMaxValue) {
            out.clamped = true;
            value = kMaxValue;
        } else {
            value = static_cast<std::int16_t>(magnitude);
        }
        out.values[out.stored++] = value;
    }
    return out;
}

// One line of the ten values, single commas between them, ending in CR LF.
inline std::string format(const Values& values) {
    std::string line;
    for (std::size_t k = 0; k < kCount; ++k) {
        if (k != 0) line += ',';
        line += std::to_string(values[k]);
    }
    line += "\r\n";
    return line;
}

// --- The file itself (records.cpp) --------------------------------------------

struct Loaded {
    enum Status {
        Missing,     // no file (a link to nothing counts as none): the first run
        Whole,       // ten good values
        Damaged,     // read, but not whole (short, garbage, out of range); bytes holds it
        TooLarge,    // over kMaxFileBytes: not ours, and not read
        Unreadable,  // there, but it could not be opened or read, or is no regular file
    };
    Status status = Missing;
    Parsed parsed;         // for Whole and Damaged; nothing taken otherwise
    std::string bytes;     // for Damaged: the file exactly as read
    unsigned mode = 0;     // permission bits of the file, when it could be opened
    bool regular = false;  // for Unreadable: a regular file, so it can be moved out of the way
    std::string reason;    // for the last three, fit to go in a sentence
};

// Reads the file at path, through any links; never throws, never blocks on a
// special file, and reads nothing of a file larger than kMaxFileBytes.
Loaded load(const char* path);

// The file a save of path replaces: path itself, or, when path is a symbolic
// link, the end of its chain of links, existing or not. Empty when the chain
// cannot be followed; error then says why.
std::string finalName(const std::string& path, std::string& error);

// Writes values to the file that path names (through its links) by way of a
// new file of a name of its own beside it, flushed to the disk and renamed
// over the old one, so the old file stays whole until the new one is, and two
// savers never share a new file. Returns an empty text on success, else what
// went wrong; the new file is then removed again.
std::string save(const char* path, const Values& values);

// Keeping a damaged file: under the first free name of deta.zef.bad,
// deta.zef.bad.1, ... beside path. Each name is taken only if nothing at all
// is there (a link included), so no earlier copy is replaced and nothing is
// written through a link. On success `kept` names the copy; otherwise the
// returned text says why none could be made.
//
// copyAside writes the bytes that were read (with the file's permissions);
// moveAside renames the file itself (the end of path's links) to that name,
// for a file too large to copy or one that cannot be read.
std::string copyAside(const char* path, const Loaded& loaded, std::string& kept);
std::string moveAside(const char* path, std::string& kept);

}  // namespace venmora::records_file
