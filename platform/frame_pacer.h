#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "canvas.h"

namespace venmora {

// When the canvas goes on the screen. An animation (a handler that refreshes
// more than once) shows each of its frames for one display frame, paced from a
// deadline so that the pace never drifts; everything else (a handler's single
// refresh, text printed by a handler, a repaint the window asks for) waits for
// nobody: the newest canvas is shown at the next display frame, several
// coalesced into one, while the event loop goes on handling events.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Duration = Clock::duration;

    // The clock and the screen the frames go to.
    class Screen {
    public:
        virtual TimePoint now() = 0;
        virtual void sleepUntil(TimePoint when) = 0;
        virtual void present(const Image& frame) = 0;

    protected:
        ~Screen() = default;
    };

    FramePacer(Screen& screen, Duration frame) : screen_(screen), frame_(frame) {}

    // The first showing of the window: at once.
    void showNow(const Image& canvas) {
        printed_ = false;
        staged_ = false;
        newest_ = nullptr;
        showAt(screen_.now(), canvas);
    }

    // Around each handler; handlers nest only inside the notice, where the
    // loop goes on running ticks. Returns the handler it interrupts.
    std::uint64_t handlerBegins() {
        const std::uint64_t outer = handler_;
        handler_ = ++handlers_;
        printed_ = false;
        return outer;
    }
    void handlerEnds(std::uint64_t outer, const Image& canvas) {
        if (printed_) {
            // Printed text shows after its handler without a refresh. A frame
            // this handler refreshed earlier still gets its own display frame
            // first; one left by an earlier handler gives way to the newer canvas.
            if (staged_ && stagedBy_ != handler_) staged_ = false;
            newest_ = &canvas;
        }
        printed_ = false;
        handler_ = outer;
    }

    void printed() { printed_ = true; }

    // The canvas refreshed inside the running handler.
    void refresh(const Image& canvas) {
        printed_ = false;
        newest_ = nullptr;
        if (staged_ && stagedBy_ == handler_) {
            // The animation case: the previous frame of this handler has its
            // display frame first. The one place anything sleeps.
            screen_.sleepUntil(next_);
            staged_ = false;
            showAt(screen_.now(), snapshot_);
        }
        const TimePoint now = screen_.now();
        if (now >= next_) {
            staged_ = false;
            showAt(now, canvas);
            return;
        }
        // Kept as it is now: the handler goes on drawing over the canvas.
        snapshot_ = canvas;
        staged_ = true;
        stagedBy_ = handler_;
    }

    // The window lost its picture and wants the canvas again.
    void repaint(const Image& canvas) {
        if (!staged_ && !newest_) newest_ = &canvas;
    }

    // When a frame waits to be shown; none when the screen is up to date.
    std::optional<TimePoint> due() const {
        if (staged_ || newest_) return next_;
        return std::nullopt;
    }

    // Between handlers: shows the waiting frame once its time has come.
    void showDue() {
        if (!staged_ && !newest_) return;
        const TimePoint now = screen_.now();
        if (now < next_) return;
        if (staged_) {
            staged_ = false;
            showAt(now, snapshot_);
        } else {
            const Image& canvas = *newest_;
            newest_ = nullptr;
            showAt(now, canvas);
        }
    }

    Duration frame() const { return frame_; }

private:
    void showAt(TimePoint when, const Image& frame) {
        screen_.present(frame);
        // On time, the next frame is one frame after this one's deadline, so
        // that waking late by a little never adds up. A frame more than half a
        // frame late starts the count afresh from when it was shown: after an
        // idle spell, or when the display itself is slow, no frames are pushed
        // out closer together to catch up.
        if (when - next_ > frame_ / 2)
            next_ = when + frame_;
        else
            next_ += frame_;
    }

    Screen& screen_;
    const Duration frame_;
    TimePoint next_{};  // the earliest moment the next frame may go on screen

    Image snapshot_;         // a refreshed frame not yet shown
    bool staged_ = false;    // snapshot_ waits to be shown
    std::uint64_t stagedBy_ = 0;
    const Image* newest_ = nullptr;  // the canvas, to be shown as it is when the time comes

    std::uint64_t handlers_ = 0;
    std::uint64_t handler_ = 0;  // the running handler, 0 between handlers
    bool printed_ = false;       // text printed since the running handler's last refresh
};

}  // namespace venmora
