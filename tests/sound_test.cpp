// The sound layer on a device that plays into nothing: a missing or broken file
// is one line on stderr and then silence, never a stop; no device at all is
// silence too.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sound.h"
#include "temp_dir.h"

namespace venmora {
namespace {

int linesMentioning(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

class Sound : public testing::InFreshDir {
protected:
    void SetUp() override {
        InFreshDir::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VENMORA_SOURCE_ASSETS) / "pon3.wav", "pon3.wav");
        writeFile("broken.wav", "RIFF but nothing a mixer can use");
        ASSERT_EQ(SDL_Init(0), 0);
    }
    void TearDown() override {
        SDL_Quit();
        InFreshDir::TearDown();
    }
};

TEST_F(Sound, BadFilesAreSaidOnceThenSilentAndTheNextSoundStillPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPlayer sound;
    ASSERT_TRUE(sound.open());

    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        sound.play("missing.wav", false);
        sound.play("broken.wav", false);
    }
    sound.play("pon3.wav", false);
    sound.play("pon3.wav", true);  // waits for the end, so it has really played
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(linesMentioning(said, "missing.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, "broken.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, "pon3.wav"), 0) << said;
}

// An idle game closes the device; the next sound opens it again, and the files
// said to be bad stay unsaid.
TEST_F(Sound, ClosingWhenQuietAndReopeningKeepsPlaying) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPlayer sound;
    ASSERT_TRUE(sound.open());
    ::testing::internal::CaptureStderr();
    sound.play("missing.wav", false);
    sound.play("pon3.wav", true);
    sound.closeIfQuiet();
    sound.play("missing.wav", false);
    sound.play("pon3.wav", true);
    sound.closeIfQuiet();
    EXPECT_TRUE(sound.open());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesMentioning(said, "missing.wav"), 1) << said;
    EXPECT_EQ(linesMentioning(said, "no sound"), 0) << said;
}

TEST_F(Sound, NoDeviceIsOneLineAndSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    SoundPlayer sound;
    EXPECT_FALSE(sound.open());
    sound.play("pon3.wav", false);
    sound.play("pon3.wav", true);
    sound.play("missing.wav", false);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesMentioning(said, "venmora:"), 1) << said;
}

}  // namespace
}  // namespace venmora
