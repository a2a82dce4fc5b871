#pragma once

struct SDL_Window;

namespace venmora::x11 {

// What SDL does not say to the X window manager about a window. Each does
// nothing when the window is not on X11.

// Marks a window not yet shown as a modal dialog: the manager stacks it over
// the window it is transient for and keeps it there.
void markModalDialog(SDL_Window* window);

// Called when the connection to the X server breaks (the server ended, the
// session went away). It must not return: Xlib ends the program if it does.
using DisplayLostHandler = void (*)();
void onDisplayLost(DisplayLostHandler handler);

}  // namespace venmora::x11
