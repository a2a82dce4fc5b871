// A storm of pointer events sent straight to a window at a steady rate, as a
// fast mouse would send them, for timing how the game keeps up.
//
//   venmora_storm <window> move  <count> <per second> X1 Y1 [X2 Y2 ...]
//       <count> moves, cycling through the points
//   venmora_storm <window> press <count> <per second> X Y
//       one move to (X,Y), then <count> presses and releases of button 1 there
//
// Prints the storm's length in seconds, from the first event to the last.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "x_events.h"

using namespace venmora::xevents;

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s <window> move|press <count> <per second> X Y [X Y ...]\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const bool press = std::strcmp(argv[2], "press") == 0;
    if (!press && std::strcmp(argv[2], "move") != 0) {
        std::fprintf(stderr, "%s: unknown storm %s\n", argv[0], argv[2]);
        return 2;
    }
    const long count = std::atol(argv[3]);
    const double rate = std::atof(argv[4]);
    std::vector<std::pair<int, int>> points;
    for (int i = 5; i + 1 < argc; i += 2) points.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    if (count <= 0 || rate <= 0 || points.empty()) {
        std::fprintf(stderr, "%s: a count, a rate and at least one point are needed\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (press) {
        // The game takes a press where the pointer last moved.
        sendMotion(display, window, points[0].first, points[0].second, Send::flush);
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (long i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + i * step);
        if (press) {
            sendClick(display, window, points[0].first, points[0].second, 1, Send::flush);
        } else {
            const auto& [x, y] = points[static_cast<std::size_t>(i) % points.size()];
            sendMotion(display, window, x, y, Send::flush);
        }
        last = Clock::now();
    }
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("%.3f\n", std::chrono::duration<double>(last - start).count());
    return 0;
}
