#pragma once
#include <cstdint>
#include <map>
#include <set>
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
    // Closes the device while nothing plays; the next sound opens it again.
    // A paused device still wakes its audio thread, so an idle game closes it.
    void closeIfQuiet();
    // An SDL event of this type is pushed whenever a sound has played to its end.
    void setFinishedEvent(std::uint32_t type);
    // Starts `file` (a bare name, looked for in the current directory) at once;
    // with `wait` it returns when the sound has ended.
    void play(const char* file, bool wait);

private:
    Mix_Chunk* chunk(const std::string& file);

    void close();

    bool tried_ = false;
    bool open_ = false;
    bool hadDevice_ = false;  // opened once: reopening after a quiet close is worth trying
    unsigned device_ = 0;  // the SDL audio device the mixer opened, 0 if unknown
    std::map<std::string, Mix_Chunk*> chunks_;  // loaded for the device now open
    std::set<std::string> unplayable_;          // said once, silent from then on
};

}  // namespace venmora
