// Venmora: the window, its pictures and its font, then the event loop.
#include <SDL.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "form1.h"
#include "picture_files.h"
#include "records_lock.h"
#include "sdl_host.h"
#include "signals.h"
#include "text_renderer.h"

namespace {

using namespace venmora;

int fail(const std::string& message) {
    std::fprintf(stderr, "venmora: %s\n", message.c_str());
    return 1;
}

// The game reads no typed text, so libX11 need not read the compose table
// (half a megabyte under UTF-8) nor reach an input method server while SDL
// opens the display. Set in this process only.
void leaveTextInputUnset() {
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("XMODIFIERS", "@im=none", 1);
}

// SDL's X11 message box draws its text in the character type that the
// environment names, and a directory's name may be anything: it needs UTF-8
// there. Only the box that refuses a second game uses it, so only it pays.
void ensureUtf8Environment() {
    const bool named = std::setlocale(LC_CTYPE, "") != nullptr;
    const bool utf8 = named && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    if (!utf8) setenv("LC_ALL", "C.UTF-8", 1);
}

// The font and the pictures are found and read on helper threads while the
// display opens: start-up then costs little more than the window itself.
struct Font {
    std::unique_ptr<TextRenderer> text;
    std::string error;
};

struct Art {
    std::filesystem::path assets;
    Pictures pictures;
    bool ok = false;
    std::string error;
    Image icon;
    std::string iconError;
};

int openFont(void* arg) {
    auto* font = static_cast<Font*>(arg);
    font->text = TextRenderer::open(font->error);
    return 0;
}

int readArt(void* arg) {
    auto* art = static_cast<Art*>(arg);
    art->assets = findAssetDir();
    art->ok = loadPictures(art->assets, art->pictures, art->error);
    if (art->ok) loadIcon(art->assets / "icon.png", art->icon, art->iconError);
    return 0;
}

void runOn(SDL_Thread*& thread, SDL_ThreadFunction fn, const char* name, void* arg) {
    thread = SDL_CreateThread(fn, name, arg);
    if (!thread) fn(arg);
}

void join(SDL_Thread* thread) {
    if (thread) SDL_WaitThread(thread, nullptr);
}

}  // namespace

int main() {
    // Before any thread starts, so that every thread has them blocked and none
    // reads the environment while it is set.
    end_signals::block();
    leaveTextInputUnset();
    SdlHost::setEnvironment();

    // One game per directory, before anything opens a file there; the lock
    // lasts as long as the process.
    const records_lock::DirectoryLock lock = records_lock::DirectoryLock::take(".");
    if (lock.state() == records_lock::DirectoryLock::State::Busy) {
        const std::string text = "Venmora is already running in " + records_lock::currentDirectory();
        std::fprintf(stderr, "venmora: %s\n", text.c_str());
        ensureUtf8Environment();
        SDL_ShowSimpleMessageBox(0, "Venmora", text.c_str(), nullptr);
        return 1;
    }
    if (lock.state() == records_lock::DirectoryLock::State::Unavailable)  // plays on, unguarded
        std::fprintf(stderr, "venmora: %s; a second game here would not be stopped\n", lock.error().c_str());

    // The font's lookup is the longest of these, so it starts first.
    Font font;
    Art art;
    SDL_Thread* fontThread = nullptr;
    SDL_Thread* artThread = nullptr;
    runOn(fontThread, openFont, "font", &font);
    runOn(artThread, readArt, "pictures", &art);
    std::string displayError;
    std::unique_ptr<SdlHost> host = SdlHost::create(displayError);
    join(artThread);
    // The icon and the board are set up while the font may still be on its way.
    std::optional<Form1> form;
    if (art.ok && host) {
        host->setIcon(std::move(art.icon));
        form.emplace(*host, std::move(art.pictures));
    }
    join(fontThread);

    // One message, for the first of what the game cannot run without.
    if (!font.text) return fail(font.error);
    if (!art.ok) return fail(art.error);
    if (!host) return fail(displayError);
    host->setTextRenderer(std::move(font.text));
    // A missing or unreadable icon leaves the window without one.
    if (!art.iconError.empty()) std::fprintf(stderr, "venmora: %s\n", art.iconError.c_str());

    form->Form_Load();
    host->show(*form);

    // For timing start-up from outside: end once the title screen is on the
    // screen, with no tearing down, so that only the way up is timed.
    if (const char* e = std::getenv("VENMORA_BENCH_EXIT_AFTER_FIRST_PRESENT"); e && std::strcmp(e, "1") == 0)
        std::_Exit(0);

    host->run(*form);
    return 0;
}
