// The application's message queue and the screen's cursor table.
#include "platform/forms.h"

#include <algorithm>

namespace orv {

namespace {
TApplication gApplication;
TScreen gScreen;
} // namespace

TApplication* const Application = &gApplication;
TScreen* const Screen = &gScreen;

void TApplication::Post(std::function<void()> Message) {
    FQueue.push_back(std::move(Message));
}

void TApplication::ProcessMessages() {
    if (Pump)
        Pump();
    while (!FQueue.empty()) {
        // Each message is moved out and popped before it runs, so a nested ProcessMessages inside
        // it does not run the same message again.
        auto message = std::move(FQueue.front());
        FQueue.pop_front();
        message();
    }
    if (FPaints.empty())
        return;
    // Paint in the order of the requests; a paint may ask for more.
    while (!FPaints.empty()) {
        // Taking the entry off before painting lets a paint invalidate its own control again; that
        // request is queued anew and painted in this same loop.
        TPendingPaint p = std::move(FPaints.front());
        FPaints.erase(FPaints.begin());
        p.Paint();
    }
    // Reached only when at least one paint ran, because of the early return above.
    if (OnPainted)
        OnPainted();
}

void TApplication::InvalidateControl(TControl* Control, std::function<void()> PaintNow) {
    // A control already waiting keeps its first PaintNow; later callbacks for it are dropped.
    for (const auto& p : FPaints)
        if (p.Control == Control)
            return;
    FPaints.push_back({Control, std::move(PaintNow)});
}

void TApplication::ForgetControl(TControl* Control) {
    // Drops every pending paint of Control, so none runs after it is gone.
    FPaints.erase(std::remove_if(FPaints.begin(), FPaints.end(),
                                 [&](const TPendingPaint& p) { return p.Control == Control; }),
                  FPaints.end());
}

TScreen::TScreen() = default;

bool TScreen::IsStandardCursor(TCursor n) {
    // Standard numbers run from 0 down to crSizeAll inclusive.
    return n <= 0 && n >= crSizeAll;
}

const TCursorImage* TScreen::Cursors(TCursor n) const {
    auto it = FCursors.find(n);
    return it == FCursors.end() ? nullptr : &it->second;
}

void TScreen::SetCursors(TCursor n, const TCursorImage& Image) {
    FCursors[n] = Image;
}

} // namespace orv
