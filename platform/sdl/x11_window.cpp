/*
 * Asks the X window manager, through properties on an SDL window's X11 handle, to treat the window
 * as a modal dialog, and passes a broken X connection to one stored handler.
 */
#include "x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace venmora::x11 {
namespace {

DisplayLostHandler lostHandler = nullptr;

int ioError(Display*) {
    if (lostHandler) lostHandler();
    // _Exit skips atexit handlers and static destructors, so none of them runs against the dead
    // connection.
    std::_Exit(1);
}

}  // namespace

void markModalDialog(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version to know the struct's layout, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    // Set before the window is mapped, the state is the window's own request.
    const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&modal), 1);
}

void onDisplayLost(DisplayLostHandler handler) {
    lostHandler = handler;
    XSetIOErrorHandler(ioError);
}

}  // namespace venmora::x11
