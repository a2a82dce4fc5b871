#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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

    SoundPlayer() = default;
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
    // A sound being played: its next sample, and the samples of fade it has
    // left once cut off (-1 while it plays at full volume).
    struct Voice {
        const std::vector<std::int16_t>* sound = nullptr;
        std::size_t at = 0;
        int fadeLeft = -1;
    };

    // The samples of `file` in the mixer's format, or nullptr if it cannot play.
    const std::vector<std::int16_t>* sound(const std::string& file);
    bool playing();
    void mix(std::int16_t* out, std::size_t count);
    void close();

    bool tried_ = false;
    bool hadDevice_ = false;  // opened once: reopening after a quiet close is worth trying
    std::uint32_t device_ = 0;  // the open SDL audio device, 0 if none
    std::uint32_t finishedEvent_ = 0;
    // The sound playing and the ones cut off just before it, still fading;
    // touched by the audio thread, so only with the device locked.
    std::array<Voice, 4> voices_{};
    std::vector<int> sum_;
    Listener listener_;
    std::map<std::string, std::vector<std::int16_t>> sounds_;  // read once, kept for every device
    std::set<std::string> unplayable_;                         // said once, silent from then on
};

}  // namespace venmora
