// Wave sounds on SDL_mixer.
//
// SDL_mixer comes with a long tail of codec libraries (FluidSynth, GLib, JACK
// and more) that would cost every start-up several milliseconds before the
// window can open, and megabytes of memory; the game plays nothing until a
// match starts, so the mixer is loaded at run time, with the first sound, and
// only once an audio device has been found to play on.
//
// One sound is heard at a time, but a few channels are kept: the sound cut off
// fades out on its own channel while the new one starts at once on another.
#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "data_file.h"
#include "shared_library.h"

namespace venmora {
namespace {

struct Mixer {
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_ChannelFinished) ChannelFinished;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_RegisterEffect) RegisterEffect;
    decltype(&::Mix_ExpireChannel) ExpireChannel;
    decltype(&::Mix_SetPostMix) SetPostMix;
};

Mixer gMix{};

bool loadMixer(std::string& error) {
    void* lib = openSharedLibrary("libSDL2_mixer-2.0.so.0", "SDL2_mixer", error);
    if (!lib) return false;
    const auto bind = [lib](const char* name, auto& fn) { return bindFunction(lib, name, fn); };
    // Kept loaded to the end: the device and its callbacks belong to it.
    const bool all = bind("Mix_OpenAudioDevice", gMix.OpenAudioDevice) &&
                     bind("Mix_CloseAudio", gMix.CloseAudio) &&
                     bind("Mix_AllocateChannels", gMix.AllocateChannels) &&
                     bind("Mix_ChannelFinished", gMix.ChannelFinished) &&
                     bind("Mix_PlayChannelTimed", gMix.PlayChannelTimed) &&
                     bind("Mix_HaltChannel", gMix.HaltChannel) && bind("Mix_Playing", gMix.Playing) &&
                     bind("Mix_RegisterEffect", gMix.RegisterEffect) &&
                     bind("Mix_ExpireChannel", gMix.ExpireChannel) && bind("Mix_SetPostMix", gMix.SetPostMix);
    if (!all) error = "SDL2_mixer lacks a function the game uses";
    return all;
}

// 192 frames (8.7 ms) at 22.05 kHz. A sound started while the device runs
// waits behind the buffer already mixed and the one the server holds: at 256
// frames that came to 24 ms from the press; at 128, an overloaded machine
// left the server waiting for the next buffer.
constexpr int kBufferFrames = 192;
// One sound playing and the ones cut off just before it, fading out.
constexpr int kChannels = 4;
// A faded channel is stopped once its fade has surely been played.
constexpr int kFadedStopMs = 50;

// The device is paused whenever nothing plays: an open mixer that mixes
// silence would cost an idle game many times its own CPU.
std::atomic<SDL_AudioDeviceID> gPausable{0};
std::atomic<std::uint32_t> gFinishedEvent{0};

// Frames of fade left on each channel: kNoFade while it plays at full volume,
// 0 once its sound has faded to silence.
constexpr int kNoFade = -1;
std::array<std::atomic<int>, kChannels> gFadeLeft{};

// A mixer effect on the channel being cut off: its samples fall linearly to
// silence over kFadeFrames, then stay silent until the channel is stopped.
void fadeOut(int channel, void* stream, int bytes, void* /*unused*/) {
    if (channel < 0 || channel >= kChannels) return;
    auto* sample = static_cast<Sint16*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(Sint16));
    int left = gFadeLeft[static_cast<std::size_t>(channel)].load();
    if (left < 0) return;
    for (int f = 0; f < frames; ++f) {
        sample[f] = static_cast<Sint16>(sample[f] * left / SoundPlayer::kFadeFrames);
        if (left > 0) --left;
    }
    gFadeLeft[static_cast<std::size_t>(channel)].store(left);
}

void channelFinished(int channel) {
    // Runs with the device locked (the lock is recursive), mostly on the audio thread.
    if (channel >= 0 && channel < kChannels) gFadeLeft[static_cast<std::size_t>(channel)].store(kNoFade);
    // A channel being halted still counts as playing here: pausing then is left
    // to the sound that takes its place, or to closing.
    if (gMix.Playing(-1) != 0) return;
    if (SDL_AudioDeviceID dev = gPausable.load()) SDL_PauseAudioDevice(dev, 1);
    if (const std::uint32_t type = gFinishedEvent.load()) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
}

void postMix(void* player, Uint8* stream, int bytes) {
    const auto* listener = static_cast<const SoundPlayer::Listener*>(player);
    if (*listener) (*listener)(reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
}

// Whether the audio driver has a device to play on. SDL_mixer itself is only
// worth loading if it has.
bool probeDevice(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = SoundPlayer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (dev == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_CloseAudioDevice(dev);
    return true;
}

// SDL_mixer does not hand out its device id; it opens exactly one device, the
// only one that is not stopped.
SDL_AudioDeviceID findMixerDevice() {
    for (SDL_AudioDeviceID id = 1; id <= 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// ALSA's library writes a dozen lines of its own to stderr when it finds no
// card; one line of ours says it. SDL opens the same library by the same name.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaChatter() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    SetHandler set = nullptr;
    if (bindFunction(alsa, "snd_lib_error_set_handler", set)) set(quietAlsa);
    // Kept open: the handler must stay in place for SDL's use of the library.
}

}  // namespace

struct SoundPlayer::Decoded {
    std::vector<std::uint8_t> pcm;  // 16-bit mono samples at kRate
    Mix_Chunk chunk{};              // plays `pcm`
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() { close(); }

void SoundPlayer::close() {
    if (!open_) return;
    gPausable.store(0);
    gMix.SetPostMix(nullptr, nullptr);
    gMix.HaltChannel(-1);
    gMix.ChannelFinished(nullptr);
    // The decoded sounds stay: the mixer's format is the same on every device.
    gMix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SoundPlayer::closeIfQuiet() {
    if (open_ && gMix.Playing(-1) == 0) close();
}

void SoundPlayer::setFinishedEvent(std::uint32_t type) { gFinishedEvent.store(type); }

void SoundPlayer::listen(Listener listener) {
    // Swapped while no buffer is being mixed: SetPostMix holds the device's lock.
    if (open_) gMix.SetPostMix(nullptr, nullptr);
    listener_ = std::move(listener);
    if (open_ && listener_) gMix.SetPostMix(postMix, &listener_);
}

bool SoundPlayer::open() {
    if (open_) return true;
    if (tried_ && !hadDevice_) return false;
    const bool first = !tried_;
    tried_ = true;
    // A device that has gone away since is said once, and the game stays silent.
    hadDevice_ = false;
    auto noSound = [](const std::string& why) { std::fprintf(stderr, "venmora: no sound: %s\n", why.c_str()); };
    if (first) silenceAlsaChatter();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        noSound(SDL_GetError());
        return false;
    }
    if (first) {
        std::string error;
        if (!probeDevice(error) || !loadMixer(error)) {
            noSound(error);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    // Whatever format the device takes, SDL converts this one to it, so the
    // effects and the listener see 16-bit mono always.
    if (gMix.OpenAudioDevice(kRate, AUDIO_S16SYS, 1, kBufferFrames, nullptr, 0) != 0) {
        noSound(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    hadDevice_ = true;
    gMix.AllocateChannels(kChannels);
    for (auto& left : gFadeLeft) left.store(kNoFade);
    device_ = findMixerDevice();
    gMix.ChannelFinished(channelFinished);
    // Left running, though nothing plays yet: the sound that opened it starts
    // next, and the device's first buffer must already hold it. A first buffer
    // of silence would hold that sound back a whole buffer at the server.
    gPausable.store(device_);
    if (listener_) gMix.SetPostMix(postMix, &listener_);
    return true;
}

// Decoded to the mixer's own format, so that the mixer plays the samples as
// they are. It needs no device: sounds are decoded before the device opens,
// and the device's first buffer is never spent waiting for a decoder.
bool SoundPlayer::decode(const std::vector<unsigned char>& bytes, std::vector<std::uint8_t>& pcm, std::string& why) {
    SDL_AudioSpec wavFormat{};
    Uint8* wav = nullptr;
    Uint32 length = 0;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(in, 1, &wavFormat, &wav, &length)) {
        why = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt{};
    const int build =
        SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 1, kRate);
    if (build < 0) {
        why = SDL_GetError();
        SDL_FreeWAV(wav);
        return false;
    }
    pcm.assign(wav, wav + length);
    SDL_FreeWAV(wav);
    if (build > 0) {
        cvt.len = static_cast<int>(pcm.size());
        pcm.resize(pcm.size() * static_cast<std::size_t>(cvt.len_mult));
        cvt.buf = pcm.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            why = SDL_GetError();
            return false;
        }
        pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    pcm.resize(pcm.size() - pcm.size() % sizeof(Sint16));  // whole samples only
    return true;
}

Mix_Chunk* SoundPlayer::chunk(const std::string& file) {
    if (unplayable_.count(file)) return nullptr;
    auto it = sounds_.find(file);
    if (it != sounds_.end()) return &it->second->chunk;
    // Read whole, from the file that was checked: a FIFO, a device or a huge
    // file in a sound's place never reaches the decoder.
    std::vector<unsigned char> bytes;
    std::string why;
    std::vector<std::uint8_t> pcm;
    if (!readDataFile(file, kMaxFileBytes, bytes, why) || !decode(bytes, pcm, why)) {
        // Said once per file; after that the file is simply silent.
        std::fprintf(stderr, "venmora: cannot play %s: %s\n", file.c_str(), why.c_str());
        unplayable_.insert(file);
        return nullptr;
    }
    auto& d = *sounds_.emplace(file, std::make_unique<Decoded>()).first->second;
    d.pcm = std::move(pcm);
    // Not the mixer's allocation: the mixer never frees it, the player does.
    d.chunk = Mix_Chunk{0, d.pcm.data(), static_cast<Uint32>(d.pcm.size()), MIX_MAX_VOLUME};
    return &d.chunk;
}

int SoundPlayer::cutOff() {
    int freeChannel = -1, quietest = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::atomic<int>& left = gFadeLeft[static_cast<std::size_t>(ch)];
        if (gMix.Playing(ch) != 0 && left.load() == kNoFade) {
            // From its next sample on it falls to silence; the mixer stops it
            // a little later, when the fade has surely been played.
            left.store(kFadeFrames);
            if (gMix.RegisterEffect(ch, fadeOut, nullptr, nullptr) == 0)
                gMix.HaltChannel(ch);  // no fade to be had: stopped at once
            else
                gMix.ExpireChannel(ch, kFadedStopMs);
        } else if (gMix.Playing(ch) != 0 && left.load() == 0) {
            gMix.HaltChannel(ch);  // faded already: stopping it is silent
        }
        if (gMix.Playing(ch) == 0) {
            if (freeChannel < 0) freeChannel = ch;
        } else if (quietest < 0 || left.load() < gFadeLeft[static_cast<std::size_t>(quietest)].load()) {
            quietest = ch;
        }
    }
    if (freeChannel >= 0) return freeChannel;
    // Every channel still fading (sounds started within a few milliseconds):
    // the one nearest silence makes room.
    gMix.HaltChannel(quietest);
    return quietest;
}

void SoundPlayer::play(const char* file, bool wait) {
    if (!file || (tried_ && !hadDevice_)) return;
    // Decoded before the device opens (see open()).
    Mix_Chunk* c = chunk(file);
    // A sound that cannot play still cuts off the one playing, as a new sound
    // would; with the device closed nothing plays that it could cut off.
    if (!c && !open_) return;
    if (!open()) return;
    // The cut and the start fall between two buffers: the fade begins on the
    // very sample where the new sound begins.
    if (device_ != 0) SDL_LockAudioDevice(device_);
    const int channel = cutOff();
    bool started = false;
    if (c) {
        gFadeLeft[static_cast<std::size_t>(channel)].store(kNoFade);
        started = gMix.PlayChannelTimed(channel, c, 0, -1) >= 0;
    }
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, gMix.Playing(-1) == 0 ? 1 : 0);
        SDL_UnlockAudioDevice(device_);
    }
    if (started && wait)
        while (gMix.Playing(channel)) SDL_Delay(5);
}

}  // namespace venmora
