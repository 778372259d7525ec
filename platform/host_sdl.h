// A desktop window (SDL2) that shows a control tree: it composes the surfaces of the custom
// controls, delivers mouse presses, moves, releases, double clicks and the wheel to the root
// control, follows the cursor of the control under the pointer, resizes the tree with the window
// and pumps the application's queue. Nothing else in the library depends on it.
#pragma once

#include "platform/controls.h"

#include <memory>
#include <string>

namespace orv {

class TSDLHost {
public:
    // Opens a window of the root control's size. Raises EInvalidGraphicOperation when no window
    // can be opened (for example without a display).
    TSDLHost(TWinControl& Root, const std::string& Title);
    ~TSDLHost();
    TSDLHost(const TSDLHost&) = delete;
    TSDLHost& operator=(const TSDLHost&) = delete;

    // Runs until the window is closed or Application->Terminate() is called.
    void Run();
    // One round: the window system's events become messages, Application->ProcessMessages runs
    // them and paints, and the window shows the composed tree. False once the window was closed.
    bool Step();
    // Queues a mouse event in the window system's queue, as if the user had made it (window
    // pixels); the next Step delivers it.
    enum TInputKind { ikDown, ikMove, ikUp, ikDoubleClick, ikWheel };
    void Inject(TInputKind Kind, TMouseButton Button, int32_t X, int32_t Y, int32_t WheelDelta = 0);
    // What the window shows now, read back from the window.
    void Screenshot(TBitmap& Dest);

    // Composes the visible tree under Root into Dest (Root's size): every custom control's surface
    // at its position, clipped to its parents.
    static void Compose(TWinControl& Root, TBitmap& Dest);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace orv
