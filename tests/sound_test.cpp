// The sound layer on SDL's dummy device, whose buffers are listened to as they
// are played: a new sound cuts off the one playing, which fades out within a
// few milliseconds and never returns, while the new one plays from its first
// sample; a missing, special, huge or broken file is one line on stderr and
// then silence, never a stop; no device at all is silence too, without the
// mixer library ever being loaded.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound.h"
#include "temp_dir.h"

namespace venmora {
namespace {

int linesMentioning(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// A sound written as 16-bit mono at the mixer's rate, so that the mixer
// plays its samples unchanged.
void writeWave(const std::string& name, const std::vector<std::int16_t>& mono) {
    std::ofstream out(name, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(SoundPlayer::kRate);
    u32(SoundPlayer::kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::int16_t s : mono) u16(static_cast<std::uint16_t>(s));
}

// A steady level for a second.
std::vector<std::int16_t> steady() { return std::vector<std::int16_t>(SoundPlayer::kRate, 8000); }

// A triangle from 5 to 30005 and back in steps of 10, 1.36 s: every sample
// is non-zero, and a restart shows as a break in the slope.
std::vector<std::int16_t> triangle() {
    std::vector<std::int16_t> s(30000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int phase = static_cast<int>(i % 6000);
        s[i] = static_cast<std::int16_t>(5 + 10 * (phase < 3000 ? phase : 6000 - phase));
    }
    return s;
}

int largestStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int step = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

// What the mixer made, every buffer in order.
class Heard {
public:
    SoundPlayer::Listener listener() {
        return [this](const std::int16_t* samples, std::size_t count) {
            std::lock_guard<std::mutex> lock(mutex_);
            samples_.insert(samples_.end(), samples, samples + count);
        };
    }
    std::vector<std::int16_t> samples() {
        std::lock_guard<std::mutex> lock(mutex_);
        return samples_;
    }

private:
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};

// Index of the first sample that is not silence, or the size if there is none.
std::size_t firstSound(const std::vector<std::int16_t>& s) {
    return static_cast<std::size_t>(std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }) - s.begin());
}

class Sound : public testing::InFreshDir {
protected:
    void SetUp() override {
        InFreshDir::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VENMORA_SOURCE_ASSETS) / "pon3.wav", "pon3.wav");
        writeFile("broken.wav", "RIFF but nothing a mixer can use");
        writeWave("steady.wav", steady());
        writeWave("triangle.wav", triangle());
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(0), 0);
    }
    void TearDown() override {
        SDL_Quit();
        InFreshDir::TearDown();
    }
};

// --- Cutting off -------------------------------------------------------------------

struct CutCase {
    const char* name;
    const char* first;
    const char* second;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutOff : public Sound, public ::testing::WithParamInterface<CutCase> {};

// Started 150 ms apart, both well before the first could end by itself.
TEST_P(CutOff, OldSoundFadesAwayAtOnceAndTheNewOnePlaysFromItsBeginning) {
    const std::vector<std::int16_t> first = std::string(GetParam().first) == "steady.wav" ? steady() : triangle();
    const std::vector<std::int16_t> second = triangle();
    SoundPlayer sound;
    ASSERT_TRUE(sound.open());
    Heard heard;
    sound.listen(heard.listener());
    sound.play(GetParam().first, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sound.play(GetParam().second, true);
    // Long enough for anything of the first sound that would come back.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound.listen(nullptr);
    const std::vector<std::int16_t> out = heard.samples();

    // The first sound from its beginning, up to the cut.
    const std::size_t start = firstSound(out);
    ASSERT_LT(start, out.size()) << "nothing was heard";
    std::size_t cut = start;
    while (cut < out.size() && cut - start < first.size() && out[cut] == first[cut - start]) ++cut;
    ASSERT_GT(cut - start, static_cast<std::size_t>(SoundPlayer::kRate / 20)) << "the first sound hardly played";
    ASSERT_LT(cut - start, first.size()) << "the first sound was never cut off";
    ASSERT_GE(out.size(), cut + second.size()) << "the second sound was not heard to its end";

    // From the cut on: the second sound sample for sample, plus what is left of
    // the first, shrinking to nothing within a few milliseconds.
    const std::size_t atLeast = SoundPlayer::kRate * 2 / 1000, atMost = SoundPlayer::kRate * 10 / 1000;
    for (std::size_t k = 0; k < second.size(); ++k) {
        const int rest = out[cut + k] - second[k];
        const int was = first[(cut - start + k) % first.size()];
        if (k < atLeast) {
            ASSERT_GT(rest, 0) << "the first sound stopped dead " << k << " samples after the cut";
        }
        if (k >= atMost) {
            ASSERT_EQ(rest, 0) << "the first sound still heard " << k << " samples after the cut";
        }
        ASSERT_GE(rest, 0) << k;
        ASSERT_LE(rest, was) << k;
    }
    // And nothing after the second sound: the first never comes back.
    for (std::size_t i = cut + second.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "heard again at " << i;

    // No click: no step at the cut larger than the two sounds' own steps and a
    // fade of 2 ms over the loudest sample would make.
    const int own = largestStep(first, 0, first.size()) + largestStep(second, 0, second.size());
    const int fade = *std::max_element(first.begin(), first.end()) / static_cast<int>(atLeast);
    EXPECT_LE(largestStep(out, cut - 1, cut + atMost), own + fade + 1);
}

INSTANTIATE_TEST_SUITE_P(Sounds, CutOff,
                         ::testing::Values(CutCase{"AnotherSound", "steady.wav", "triangle.wav"},
                                           CutCase{"TheSameSoundAgain", "triangle.wav", "triangle.wav"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- Files that cannot play -----------------------------------------------------------

TEST_F(Sound, BadFilesAreSaidOnceThenSilentAndTheNextSoundStillPlays) {
    SoundPlayer sound;
    ASSERT_TRUE(sound.open());
    Heard heard;
    sound.listen(heard.listener());

    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        sound.play("missing.wav", false);
        sound.play("broken.wav", false);
    }
    sound.play("triangle.wav", true);  // waits for the end, so it has really played
    const std::string said = ::testing::internal::GetCapturedStderr();
    sound.listen(nullptr);

    EXPECT_EQ(linesMentioning(said, "missing.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, "broken.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, "triangle.wav"), 0) << said;
    // The good sound was heard whole, from its first sample to its last.
    const std::vector<std::int16_t> out = heard.samples(), good = triangle();
    const std::size_t start = firstSound(out);
    ASSERT_GE(out.size(), start + good.size()) << "the good sound was not heard whole";
    EXPECT_TRUE(std::equal(good.begin(), good.end(), out.begin() + static_cast<std::ptrdiff_t>(start)));
}

// Files that are not sound files at all must not block, spin or fill memory:
// each is refused with one line that names it and says why, and the game goes
// on with the next sound.
struct SpecialCase {
    const char* name;
    const char* reason;  // words the line must hold
    void (*make)(const std::string& file);
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialFile : public Sound, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFile, IsRefusedWithOneLineAndTheGameGoesOn) {
    GetParam().make("odd.wav");
    SoundPlayer sound;
    ASSERT_TRUE(sound.open());
    Heard heard;
    sound.listen(heard.listener());
    ::testing::internal::CaptureStderr();
    // The refusal must not hold the game: a hang here is the failure.
    sound.play("odd.wav", false);
    sound.play("odd.wav", false);
    sound.play("triangle.wav", true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    sound.listen(nullptr);
    EXPECT_EQ(linesMentioning(said, "venmora: "), 1) << said;
    EXPECT_EQ(linesMentioning(said, "odd.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, GetParam().reason), 1) << said;
    const std::vector<std::int16_t> out = heard.samples();
    EXPECT_GE(out.size(), firstSound(out) + triangle().size()) << "the next sound was not heard";
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SpecialFile,
    ::testing::Values(
        SpecialCase{"Fifo", "FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        SpecialCase{"LinkToDevZero", "character device",
                    [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        SpecialCase{"Directory", "directory", [](const std::string& f) { std::filesystem::create_directory(f); }},
        // Sparse: a gigabyte that takes no room on the disk.
        SpecialCase{"HugeFile", "bytes, more than",
                    [](const std::string& f) {
                        std::ofstream(f, std::ios::binary) << "RIFF";
                        std::filesystem::resize_file(f, 1u << 30);
                    }}),
    [](const auto& tp) { return std::string(tp.param.name); });

// --- The device -------------------------------------------------------------------------

// An idle game closes the device; the next sound opens it again, and the files
// said to be bad stay unsaid. A sound played before a close plays as well after it.
TEST_F(Sound, ClosingWhenQuietAndReopeningKeepsPlaying) {
    SoundPlayer sound;
    ASSERT_TRUE(sound.open());
    Heard heard;
    sound.listen(heard.listener());
    ::testing::internal::CaptureStderr();
    sound.play("missing.wav", false);
    sound.play("pon3.wav", true);
    const std::vector<std::int16_t> good = triangle();
    for (int reopened = 1; reopened <= 2; ++reopened) {
        sound.closeIfQuiet();
        const std::size_t before = heard.samples().size();
        sound.play("missing.wav", false);
        sound.play("triangle.wav", true);
        // The reopened device played the triangle whole.
        std::vector<std::int16_t> after = heard.samples();
        after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before));
        const std::size_t start = firstSound(after);
        ASSERT_GE(after.size(), start + good.size()) << "nothing whole was heard after reopening " << reopened;
        EXPECT_TRUE(std::equal(good.begin(), good.end(), after.begin() + static_cast<std::ptrdiff_t>(start)))
            << "reopened " << reopened;
    }
    sound.closeIfQuiet();
    EXPECT_TRUE(sound.open());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesMentioning(said, "missing.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, "no sound"), 0) << said;
}

bool mixerLoaded() {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (lib) dlclose(lib);
    return lib != nullptr;
}

// No driver at all, and a driver that finds no device to open: ALSA with a
// configuration that defines none, as on a machine without a card. Silence,
// one line, and the mixer's megabytes of codec libraries stay unloaded.
class NoDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(NoDevice, IsOneLineAndSilenceWithoutLoadingTheMixer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process: another test may have loaded the mixer into this one.
    EXPECT_EXIT(
        {
            testing::FreshDir dir;
            std::filesystem::copy_file(std::filesystem::path(VENMORA_SOURCE_ASSETS) / "pon3.wav", "pon3.wav");
            std::ofstream("no-cards.conf") << "# no devices\n";
            ::setenv("ALSA_CONFIG_PATH", (std::filesystem::current_path() / "no-cards.conf").c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", GetParam(), 1);
            if (SDL_Init(0) != 0) std::_Exit(10);
            SoundPlayer sound;
            int code = 0;
            if (sound.open()) code |= 1;
            sound.play("pon3.wav", false);
            sound.play("pon3.wav", true);
            sound.play("missing.wav", false);
            if (mixerLoaded()) code |= 2;
            std::fflush(stderr);
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "^venmora: no sound: [^\n]*\n$");
}

INSTANTIATE_TEST_SUITE_P(Sounds, NoDevice, ::testing::Values("no-such-driver", "alsa"),
                         [](const auto& tp) { return std::string(tp.param == std::string("alsa") ? "AlsaWithoutADevice" : "NoDriver"); });

}  // namespace
}  // namespace venmora
