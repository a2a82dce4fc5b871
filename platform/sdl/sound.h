#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace venmora {

// Wave sounds, one at a time: a new sound cuts off the one playing and starts
// from its own beginning. The old one is faded out over a few milliseconds
// under the start of the new one, so the cut makes no click. Anything that
// goes wrong (no device, a missing, special, huge or broken file) is silence.
class SoundPlayer {
public:
    // What the mixer makes: 16-bit mono at this rate, the sound files' own
    // format, so that they are kept as they are (SDL or the sound server
    // converts for the device).
    static constexpr int kRate = 22050;
    // How long the sound cut off takes to fade away: 4 ms.
    static constexpr int kFadeFrames = kRate * 4 / 1000;
    // A sound file larger than this is refused unread.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the audio device; false (and silence from then on) if there is none.
    bool open();
    // Closes the device while nothing plays; the next sound opens it again.
    // A paused device still wakes its audio thread, so an idle game closes it.
    void closeIfQuiet();
    // An SDL event of this type is pushed whenever the last sound playing has ended.
    void setFinishedEvent(std::uint32_t type);
    // Starts `file` (a bare name, looked for in the current directory) at once;
    // with `wait` it returns when the sound has ended.
    void play(const char* file, bool wait);

    // Hands every buffer the mixer has made (16-bit mono samples) to
    // `listener`, on the audio thread; an empty one stops it.
    using Listener = std::function<void(const std::int16_t* samples, std::size_t count)>;
    void listen(Listener listener);

private:
    struct Decoded;
    static bool decode(const std::vector<unsigned char>& bytes, std::vector<std::uint8_t>& pcm, std::string& why);
    Mix_Chunk* chunk(const std::string& file);
    // Fades out what plays and frees the channels that have faded; returns a
    // free channel for the new sound.
    int cutOff();

    void close();

    bool tried_ = false;
    bool open_ = false;
    bool hadDevice_ = false;  // opened once: reopening after a quiet close is worth trying
    unsigned device_ = 0;     // the SDL audio device the mixer opened, 0 if unknown
    std::map<std::string, std::unique_ptr<Decoded>> sounds_;  // decoded once, kept across closes
    std::set<std::string> unplayable_;                        // said once, silent from then on
    Listener listener_;
};

}  // namespace venmora
