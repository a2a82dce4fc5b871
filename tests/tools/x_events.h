// Pointer events sent straight to a window, as a mouse would make the server
// send them: for the window scripts' pointer tool and the pointer storm bench.
#pragma once

#include <X11/Xlib.h>

namespace venmora::xevents {

// How a sent event leaves: `flush` only puts it on its way, so that a storm
// keeps its rate; `sync` returns once the server has dealt with it.
enum class Send { flush, sync };

inline void sendTo(Display* display, Window window, long mask, XEvent& event, Send how) {
    XSendEvent(display, window, False, mask, &event);
    if (how == Send::sync) {
        XSync(display, False);
    } else {
        XFlush(display);
    }
}

inline XEvent pointerEvent(Display* display, Window window, int type, int x, int y) {
    XEvent event{};
    event.xany.type = type;
    event.xany.window = window;
    // Motion and button events share their leading fields.
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.subwindow = None;
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    return event;
}

// The pointer moves to client (x,y).
inline void sendMotion(Display* display, Window window, int x, int y, Send how) {
    XEvent motion = pointerEvent(display, window, MotionNotify, x, y);
    motion.xmotion.is_hint = NotifyNormal;
    sendTo(display, window, PointerMotionMask, motion, how);
}

// A press and a release of `button` (1-5) at client (x,y); the release
// carries the button as held, as the server's would.
inline void sendClick(Display* display, Window window, int x, int y, unsigned button, Send how) {
    XEvent press = pointerEvent(display, window, ButtonPress, x, y);
    press.xbutton.button = button;
    sendTo(display, window, ButtonPressMask, press, how);
    XEvent release = pointerEvent(display, window, ButtonRelease, x, y);
    release.xbutton.button = button;
    release.xbutton.state = static_cast<unsigned>(Button1Mask) << (button - 1);
    sendTo(display, window, ButtonReleaseMask, release, how);
}

}  // namespace venmora::xevents
