// Sends a window the events a window manager and a mouse would, straight to
// the window: Xvfb runs no window manager, `xdotool windowclose` destroys a
// window instead of asking it to close, and the pointer of Xvfb here cannot be
// moved, so presses are aimed by a motion event first.
//
//   venmora_xsend close <window>          WM_DELETE_WINDOW, as the close button
//   venmora_xsend move  <window> X Y      the pointer moves to client (X,Y)
//   venmora_xsend click <window> X Y [B]  moves there, presses and releases button B (1)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "x_events.h"

using namespace venmora::xevents;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s close|move|click <window> [X Y [button]]\n", argv[0]);
        return 2;
    }
    const char* what = argv[1];
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const bool pointer = std::strcmp(what, "move") == 0 || std::strcmp(what, "click") == 0;
    if (!pointer && std::strcmp(what, "close") != 0) {
        std::fprintf(stderr, "%s: unknown command %s\n", argv[0], what);
        return 2;
    }
    if (pointer && argc < 5) {
        std::fprintf(stderr, "%s: %s needs X and Y\n", argv[0], what);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }

    if (!pointer) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sendTo(display, window, NoEventMask, event, Send::sync);
    } else {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        sendMotion(display, window, x, y, Send::sync);
        if (std::strcmp(what, "click") == 0) {
            const unsigned button = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 1u;
            sendClick(display, window, x, y, button, Send::sync);
        }
    }
    XCloseDisplay(display);
    return 0;
}
