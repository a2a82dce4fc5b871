// Wave sounds on SDL_mixer, always on channel 0.
//
// SDL_mixer comes with a long tail of codec libraries (FluidSynth, GLib, JACK
// and more) that would cost every start-up several milliseconds before the
// window can open; the game plays nothing until a match starts, so the mixer
// is loaded at run time, with the first sound.
#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace venmora {
namespace {

struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_ChannelFinished) ChannelFinished;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
};

Mixer gMix{};

template <typename Fn>
bool bind(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

bool loadMixer(std::string& error) {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = std::string("cannot load SDL2_mixer: ") + (why ? why : "not found");
        return false;
    }
    // Kept loaded to the end: chunks and the device belong to it.
    const bool all = bind(lib, "Mix_OpenAudio", gMix.OpenAudio) && bind(lib, "Mix_CloseAudio", gMix.CloseAudio) &&
                     bind(lib, "Mix_AllocateChannels", gMix.AllocateChannels) &&
                     bind(lib, "Mix_ChannelFinished", gMix.ChannelFinished) &&
                     bind(lib, "Mix_LoadWAV_RW", gMix.LoadWAV_RW) && bind(lib, "Mix_FreeChunk", gMix.FreeChunk) &&
                     bind(lib, "Mix_PlayChannelTimed", gMix.PlayChannelTimed) &&
                     bind(lib, "Mix_HaltChannel", gMix.HaltChannel) && bind(lib, "Mix_Playing", gMix.Playing);
    if (!all) error = "SDL2_mixer lacks a function the game uses";
    return all;
}

// The device is paused whenever nothing plays: an open mixer that mixes
// silence would cost an idle game many times its own CPU.
std::atomic<SDL_AudioDeviceID> gPausable{0};
std::atomic<std::uint32_t> gFinishedEvent{0};

void channelFinished(int /*channel*/) {
    // Runs on the audio thread with the device locked (the lock is recursive).
    if (SDL_AudioDeviceID dev = gPausable.load()) SDL_PauseAudioDevice(dev, 1);
    if (const std::uint32_t type = gFinishedEvent.load()) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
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
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    // Kept open: the handler must stay in place for SDL's use of the library.
}

}  // namespace

SoundPlayer::~SoundPlayer() { close(); }

void SoundPlayer::close() {
    if (!open_) return;
    gPausable.store(0);
    gMix.HaltChannel(-1);
    gMix.ChannelFinished(nullptr);
    // Chunks were made for this device's format; the next device loads them again.
    for (auto& [name, c] : chunks_) gMix.FreeChunk(c);
    chunks_.clear();
    gMix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SoundPlayer::closeIfQuiet() {
    if (open_ && gMix.Playing(0) == 0) close();
}

void SoundPlayer::setFinishedEvent(std::uint32_t type) { gFinishedEvent.store(type); }

bool SoundPlayer::open() {
    if (open_) return true;
    if (tried_ && !hadDevice_) return false;
    const bool first = !tried_;
    tried_ = true;
    std::string error;
    if (first) {
        if (!loadMixer(error)) {
            std::fprintf(stderr, "venmora: no sound: %s\n", error.c_str());
            return false;
        }
        silenceAlsaChatter();
    }
    // A device that has gone away since is said once, and the game stays silent.
    hadDevice_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "venmora: no sound: %s\n", SDL_GetError());
        return false;
    }
    if (gMix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "venmora: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    hadDevice_ = true;
    gMix.AllocateChannels(1);
    device_ = findMixerDevice();
    if (device_ != 0) {
        gPausable.store(device_);
        gMix.ChannelFinished(channelFinished);
        SDL_PauseAudioDevice(device_, 1);
    }
    return true;
}

Mix_Chunk* SoundPlayer::chunk(const std::string& file) {
    if (unplayable_.count(file)) return nullptr;
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = gMix.LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!c) {
        // Said once per file; after that the file is simply silent.
        std::fprintf(stderr, "venmora: cannot play %s: %s\n", file.c_str(), SDL_GetError());
        unplayable_.insert(file);
        return nullptr;
    }
    chunks_.emplace(file, c);
    return c;
}

void SoundPlayer::play(const char* file, bool wait) {
    if (!open() || !file) return;
    Mix_Chunk* c = chunk(file);
    // A sound that cannot play still cuts off the one playing, as a new sound would.
    gMix.HaltChannel(0);
    if (!c) return;
    if (gMix.PlayChannelTimed(0, c, 0, -1) < 0) return;
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    if (wait)
        while (gMix.Playing(0)) SDL_Delay(5);
}

}  // namespace venmora
