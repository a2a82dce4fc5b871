#pragma once
#include <cstdint>
#include <memory>

namespace venmora {

// The game's one source of chance. Each call is one independent uniform draw.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::int16_t hand() = 0;          // 1 + a whole number below 3
    virtual std::int16_t percent() = 0;       // 0 to 99
    virtual std::int16_t coin() = 0;          // 0 or 1
    virtual std::int16_t commentIndex() = 0;  // 0 to 11
};

// A generator seeded from the system clock, for play.
std::unique_ptr<RandomSource> makeClockRandom();

}  // namespace venmora
