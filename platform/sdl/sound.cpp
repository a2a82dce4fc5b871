// Wave sounds, mixed here on SDL's own audio device.
//
// The game's needs are small: seven short PCM files, one heard at a time.
// SDL_mixer would bring a long tail of codec libraries (FluidSynth, GLib,
// JACK and more): milliseconds of start-up and megabytes of memory for
// nothing the game plays. SDL reads the files and converts them once; the
// callback below adds up what plays.
//
// A new sound cuts off the one playing: the old one goes on for a few
// milliseconds, falling linearly to silence under the start of the new one,
// so the cut makes no click and the new sound still starts at once.
#include "sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "data_file.h"

namespace venmora {
namespace {

// 256 frames (11.6 ms) at 22.05 kHz: a sound reaches the sound server some
// 20 ms after the press that starts it, where twice that took 26 ms; at half
// of it a busy machine left the server waiting for the next buffer.
constexpr int kBufferFrames = 256;

// ALSA's library writes a dozen lines of its own to stderr when it finds no
// card; one line of ours says it. SDL opens the same library by the same name.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaChatter() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    // Kept open: the handler must stay in place for SDL's use of the library.
}

// A wave file's samples in the mixer's format, or empty with `error` set.
std::vector<std::int16_t> decode(const std::vector<unsigned char>& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &length)) {
        error = SDL_GetError();
        return {};
    }
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, SoundPlayer::kRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return {};
    }
    std::vector<std::int16_t> samples;
    if (cvt.needed == 0) {
        samples.resize(length / sizeof(std::int16_t));
        std::copy_n(data, samples.size() * sizeof(std::int16_t), reinterpret_cast<Uint8*>(samples.data()));
    } else {
        std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::copy_n(data, length, work.data());
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            SDL_FreeWAV(data);
            return {};
        }
        samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
        std::copy_n(work.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<Uint8*>(samples.data()));
    }
    SDL_FreeWAV(data);
    if (samples.empty()) error = "it holds no sound";
    return samples;
}

}  // namespace

SoundPlayer::~SoundPlayer() { close(); }

void SoundPlayer::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to end
    device_ = 0;
    for (Voice& v : voices_) v = Voice{};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::playing() {
    if (device_ == 0) return false;
    SDL_LockAudioDevice(device_);
    const bool any = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; });
    SDL_UnlockAudioDevice(device_);
    return any;
}

void SoundPlayer::closeIfQuiet() {
    if (!playing()) close();
}

void SoundPlayer::setFinishedEvent(std::uint32_t type) { finishedEvent_ = type; }

void SoundPlayer::listen(Listener listener) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    listener_ = std::move(listener);
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

bool SoundPlayer::open() {
    if (device_ != 0) return true;
    if (tried_ && !hadDevice_) return false;
    if (!tried_) silenceAlsaChatter();
    tried_ = true;
    // A device that has gone away since is said once, and the game stays silent.
    hadDevice_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "venmora: no sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = [](void* player, Uint8* stream, int bytes) {
        static_cast<SoundPlayer*>(player)->mix(reinterpret_cast<std::int16_t*>(stream),
                                              static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    };
    want.userdata = this;
    // Whatever the device takes, SDL converts this format to it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "venmora: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    hadDevice_ = true;
    // Paused whenever nothing plays: a device that mixes silence would cost an
    // idle game many times its own CPU.
    return true;
}

// On the audio thread, with the device locked.
void SoundPlayer::mix(std::int16_t* out, std::size_t count) {
    std::vector<int>& sum = sum_;
    sum.assign(count, 0);
    bool wasPlaying = false, stillPlaying = false;
    for (Voice& v : voices_) {
        if (!v.sound) continue;
        wasPlaying = true;
        const std::vector<std::int16_t>& s = *v.sound;
        std::size_t i = 0;
        for (; i < count && v.at < s.size() && v.fadeLeft != 0; ++i, ++v.at) {
            if (v.fadeLeft < 0) {
                sum[i] += s[v.at];
            } else {
                sum[i] += s[v.at] * v.fadeLeft / kFadeFrames;
                --v.fadeLeft;
            }
        }
        if (v.at >= s.size() || v.fadeLeft == 0)
            v = Voice{};
        else
            stillPlaying = true;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    if (listener_) listener_(out, count);
    if (wasPlaying && !stillPlaying) {
        SDL_PauseAudioDevice(device_, 1);  // the lock SDL holds here is recursive
        if (finishedEvent_ != 0) {
            SDL_Event e{};
            e.type = finishedEvent_;
            SDL_PushEvent(&e);
        }
    }
}

const std::vector<std::int16_t>* SoundPlayer::sound(const std::string& file) {
    if (unplayable_.count(file)) return nullptr;
    auto it = sounds_.find(file);
    if (it != sounds_.end()) return &it->second;
    // Read whole, from the file that was checked: a FIFO, a device or a huge
    // file in a sound's place never reaches the decoder.
    std::vector<unsigned char> bytes;
    std::string why;
    std::vector<std::int16_t> samples;
    if (readDataFile(file, kMaxFileBytes, bytes, why)) samples = decode(bytes, why);
    if (samples.empty()) {
        // Said once per file; after that the file is simply silent.
        std::fprintf(stderr, "venmora: cannot play %s: %s\n", file.c_str(), why.c_str());
        unplayable_.insert(file);
        return nullptr;
    }
    return &sounds_.emplace(file, std::move(samples)).first->second;
}

void SoundPlayer::play(const char* file, bool wait) {
    if (!open() || !file) return;
    const std::vector<std::int16_t>* s = sound(file);
    // The cut and the start fall between two buffers: the fade begins on the
    // very sample where the new sound begins.
    SDL_LockAudioDevice(device_);
    // A sound that cannot play still cuts off the one playing, as a new sound would.
    Voice* room = nullptr;
    for (Voice& v : voices_) {
        if (v.sound && v.fadeLeft < 0) v.fadeLeft = kFadeFrames;
        if (!v.sound && !room) room = &v;
    }
    if (s) {
        // Every voice still fading (sounds started within a few milliseconds):
        // the one nearest silence makes room.
        if (!room)
            room = &*std::min_element(voices_.begin(), voices_.end(),
                                      [](const Voice& a, const Voice& b) { return a.fadeLeft < b.fadeLeft; });
        *room = Voice{s, 0, -1};
        SDL_PauseAudioDevice(device_, 0);
    }
    SDL_UnlockAudioDevice(device_);
    if (s && wait)
        while (playing()) SDL_Delay(5);
}

}  // namespace venmora
