#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace venmora {

// The game's data files (pictures, the icon, sounds) are opened as regular
// files only: a FIFO, a device or a directory in their place would block the
// game or feed it without end. Opening never waits, and the checks are made on
// the descriptor that is then read, so the file checked is the file read.

// Opens `file` for reading as a stream; nullptr and `error` (the reason, for
// a message that names the file) if it cannot be opened or is not a regular file.
std::FILE* openDataFile(const std::string& file, std::string& error);

// Reads all of `file` into `bytes`; false and `error` if it cannot be opened,
// is not a regular file, or holds more than `maxBytes`.
bool readDataFile(const std::string& file, std::size_t maxBytes, std::vector<unsigned char>& bytes, std::string& error);

}  // namespace venmora
