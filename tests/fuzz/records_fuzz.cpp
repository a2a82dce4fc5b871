// Any bytes at all as the records file: the reader never crashes, never leaves
// a value outside 0 to 32767, and what it read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "records_file.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "records_fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace venmora::records_file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Parsed p = parse(text);

    check(p.stored <= kCount, "more than ten values stored");
    check(!(p.garbage && p.stored == kCount), "garbage reported after the tenth value");
    for (std::size_t k = 0; k < kCount; ++k) {
        check(p.values[k] >= 0 && p.values[k] <= kMaxValue, "a value outside 0 to 32767");
        check(k < p.stored || p.values[k] == 0, "a value not read is not 0");
    }

    const Parsed again = parse(format(p.values));
    check(again.whole(), "a written line does not read back whole");
    check(again.values == p.values, "a written line reads back different values");
    return 0;
}
