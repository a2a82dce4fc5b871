// Venmora: the window, its pictures and its font, then the event loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form1.h"
#include "picture_files.h"
#include "sdl_host.h"
#include "text_renderer.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "venmora: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main() {
    using namespace venmora;
    std::string error;

    // What the game cannot run without is checked before any window opens.
    std::unique_ptr<TextRenderer> text = TextRenderer::open(error);
    if (!text) return fail(error);
    const std::filesystem::path assets = findAssetDir();
    Pictures pictures;
    if (!loadPictures(assets, pictures, error)) return fail(error);

    std::unique_ptr<SdlHost> host = SdlHost::create(std::move(text), error);
    if (!host) return fail(error);
    host->setIcon((assets / "icon.png").string());

    Form1 form(*host, std::move(pictures));
    form.Form_Load();
    host->show(form);

    // For timing start-up from outside: end once the title screen is on the screen.
    if (const char* e = std::getenv("VENMORA_BENCH_EXIT_AFTER_FIRST_PRESENT"); e && std::string(e) == "1") return 0;

    host->run(form);
    return 0;
}
