// The application object (its message queue and ProcessMessages) and the screen object (the
// application-wide cursor table).
//
// Messages are callbacks run on the user-interface thread. A host turns the window system's input
// into messages (and pumps them in through Pump); tests post them directly, for example to play a
// mouse drag into a loop that waits for it inside ProcessMessages. Controls that ask to be painted
// again (Invalidate) are painted by ProcessMessages after the queued messages.
#pragma once

#include "platform/controls.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace orv {

class TApplication {
public:
    // Queues a message.
    void Post(std::function<void()> Message);
    // Runs the host's pump (if any) and then every queued message, including those that the
    // messages themselves post, then paints the controls that asked for it; returns when nothing
    // is left. May be called from inside a message (a nested loop).
    void ProcessMessages();
    // Number of queued messages.
    size_t PendingMessages() const { return FQueue.size(); }

    // Asks for Control to be painted by the next ProcessMessages (once, however often it asks).
    void InvalidateControl(TControl* Control, std::function<void()> PaintNow);
    // Forgets a control that is being destroyed.
    void ForgetControl(TControl* Control);

    // Set by a host: moves the window system's pending events into the queue.
    std::function<void()> Pump;
    // Set by a host: called after ProcessMessages has painted controls.
    std::function<void()> OnPainted;

    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

private:
    std::deque<std::function<void()>> FQueue;
    struct TPendingPaint {
        TControl* Control;
        std::function<void()> Paint;
    };
    std::vector<TPendingPaint> FPaints;
    bool FTerminated = false;
};

// A monochrome cursor image of 32 x 32 pixels: per row 32 bits, the leftmost pixel in the highest
// bit. Where Mask is 1 the pixel is drawn black (Image 1) or white (Image 0); where Mask is 0 it is
// transparent (Image 0) or inverts the screen (Image 1).
struct TCursorImage {
    std::array<uint32_t, 32> Image{};
    std::array<uint32_t, 32> Mask{};
    TPoint HotSpot{};
};

class TScreen {
public:
    TScreen();
    // True when n is one of the standard cursors (crDefault and the negative numbers).
    static bool IsStandardCursor(TCursor n);
    // The custom cursor registered under n, or nullptr (standard and unknown numbers).
    const TCursorImage* Cursors(TCursor n) const;
    // Registers (or replaces) a custom cursor under a positive number.
    void SetCursors(TCursor n, const TCursorImage& Image);
    // An application-wide cursor that overrides the controls' own; crDefault shows theirs.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }

private:
    std::map<TCursor, TCursorImage> FCursors;
    TCursor FCursor = crDefault;
};

extern TApplication* const Application;
extern TScreen* const Screen;

} // namespace orv
