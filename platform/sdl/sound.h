#pragma once
#include <map>
#include <string>

struct Mix_Chunk;

namespace venmora {

// One channel of wave sounds: a new sound cuts off the one playing. Anything
// that goes wrong (no device, a missing or broken file) is silence.
class SoundPlayer {
public:
    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the audio device; false (and silence from then on) if there is none.
    bool open();
    // Starts `file` (a bare name, looked for in the current directory) at once;
    // with `wait` it returns when the sound has ended.
    void play(const char* file, bool wait);

private:
    Mix_Chunk* chunk(const std::string& file);

    bool tried_ = false;
    bool open_ = false;
    unsigned device_ = 0;  // the SDL audio device the mixer opened, 0 if unknown
    std::map<std::string, Mix_Chunk*> chunks_;  // null for a file that could not be loaded
};

}  // namespace venmora
