/*
 * Draws uniform numbers from one Mersenne Twister, seeded once with the system clock's tick count;
 * each draw advances that shared state.
 */
#include "random_source.h"

#include <chrono>
#include <random>

namespace venmora {
namespace {

class ClockRandom final : public RandomSource {
public:
    ClockRandom()
        : engine_(static_cast<std::uint64_t>(
              std::chrono::system_clock::now().time_since_epoch().count())) {}

    std::int16_t hand() override { return static_cast<std::int16_t>(1 + below(3)); }
    std::int16_t percent() override { return static_cast<std::int16_t>(below(100)); }
    std::int16_t coin() override { return static_cast<std::int16_t>(below(2)); }
    std::int16_t commentIndex() override { return static_cast<std::int16_t>(below(12)); }

private:
    // The distribution includes both ends, hence n - 1: below(3) gives 0 to 2, which hand() shifts
    // to 1 to 3.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    std::mt19937_64 engine_;
};

}  // namespace

std::unique_ptr<RandomSource> makeClockRandom() { return std::make_unique<ClockRandom>(); }

}  // namespace venmora
