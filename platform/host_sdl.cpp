// The SDL2 desktop host.
#include "platform/host_sdl.h"

#include "platform/forms.h"

#include <SDL.h>
#include <algorithm>
#include <map>

namespace orv {

namespace {

// Draws one control and then its children into Dest, each clipped to its own bounds and to the
// clip passed down from its parents. For example, with Origin (10,20), a 50x30 control and Clip
// (0,0,40,100), the bounds are (10,20,60,50) and the clip is (10,20,40,50); children get that
// narrowed clip, so nothing of them shows outside this control.
void ComposeInto(TControl& Control, TPoint Origin, TRect Clip, TBitmap& Dest) {
    if (!Control.Visible())
        return;
    const TRect bounds{Origin.X, Origin.Y, Origin.X + Control.Width(), Origin.Y + Control.Height()};
    const TRect clip{std::max(Clip.Left, bounds.Left), std::max(Clip.Top, bounds.Top),
                     std::min(Clip.Right, bounds.Right), std::min(Clip.Bottom, bounds.Bottom)};
    // An empty intersection also skips every child, because the children could only draw inside
    // this clip.
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom)
        return;
    if (auto* custom = dynamic_cast<TCustomControl*>(&Control)) {
        const TBitmap& surface = custom->Surface();
        for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
            const int32_t sy = y - Origin.Y;
            // A surface smaller than the control leaves the rows below it, and the columns right
            // of it (x1), as Dest already had them.
            if (sy >= surface.Height())
                break;
            const uint32_t* src = surface.ScanLine(sy);
            uint32_t* dst = Dest.ScanLine(y);
            const int32_t x1 = std::min(clip.Right, Origin.X + surface.Width());
            for (int32_t x = clip.Left; x < x1; ++x)
                dst[x] = src[x - Origin.X];
        }
    }
    // Children are drawn after the control's own surface, so they cover it, and later children
    // cover earlier ones.
    if (auto* win = dynamic_cast<TWinControl*>(&Control))
        for (int i = 0; i < win->ControlCount(); ++i) {
            TControl* child = win->Controls(i);
            ComposeInto(*child, {Origin.X + child->Left(), Origin.Y + child->Top()}, clip, Dest);
        }
}

// Marks every control in the tree for repainting, depth-first, each parent before its children.
void InvalidateTree(TControl& Control) {
    Control.Invalidate();
    if (auto* win = dynamic_cast<TWinControl*>(&Control))
        for (int i = 0; i < win->ControlCount(); ++i)
            InvalidateTree(*win->Controls(i));
}

// Reads SDL's live keyboard modifiers and mouse buttons at the time of the call, not those
// recorded in an event; either Shift, Ctrl or Alt key sets the flag.
TShiftState ShiftFromSDL() {
    TShiftState s = 0;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        s |= ssShift;
    if (mod & KMOD_CTRL)
        s |= ssCtrl;
    if (mod & KMOD_ALT)
        s |= ssAlt;
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
        s |= ssLeft;
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        s |= ssRight;
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        s |= ssMiddle;
    return s;
}

// Returns false for any other SDL button, and the caller then drops the event.
bool ButtonFromSDL(uint8_t Button, TMouseButton& Out) {
    switch (Button) {
    case SDL_BUTTON_LEFT:
        Out = mbLeft;
        return true;
    case SDL_BUTTON_RIGHT:
        Out = mbRight;
        return true;
    case SDL_BUTTON_MIDDLE:
        Out = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Any value other than mbLeft and mbRight gives ssMiddle.
TShiftState ButtonFlag(TMouseButton B) {
    return B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle;
}

// crNo and crNoDrop share one shape; any cursor not listed, crDefault included, becomes the arrow.
SDL_SystemCursor SystemCursor(TCursor C) {
    switch (C) {
    case crCross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case crSizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case crHourGlass:
        return SDL_SYSTEM_CURSOR_WAIT;
    case crNo:
    case crNoDrop:
        return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint:
        return SDL_SYSTEM_CURSOR_HAND;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

struct TSDLHost::TImpl {
    TWinControl& Root;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    TBitmap Frame;
    bool Closed = false;
    TShiftState Buttons = 0; // buttons held according to the events delivered so far
    // Last cursor handed to SDL, so FollowCursor only calls SDL when it changes.
    TCursor ShownCursor = crDefault;
    // SDL cursors made so far, one per TCursor; they are freed only in the destructor.
    std::map<TCursor, SDL_Cursor*> Cursors;

    explicit TImpl(TWinControl& R) : Root(R) {}

    // Turns one mouse event into a message on the application's queue, so the root's handler runs
    // later inside ProcessMessages with the values captured here by copy. A press or double click
    // adds its own button to the shift state it carries; a release carries only the buttons still
    // held, since the handler masks out the released one.
    void Post(TInputKind Kind, TMouseButton Button, int32_t X, int32_t Y, int32_t Wheel,
              TShiftState Mods) {
        if (Kind == ikDown || Kind == ikDoubleClick)
            Buttons |= ButtonFlag(Button);
        // Mods holds keyboard bits only; the button bits come from Buttons, so they follow the
        // sequence of events posted rather than the mouse state at poll time.
        const TShiftState shift = Mods | Buttons;
        if (Kind == ikUp)
            Buttons &= static_cast<TShiftState>(~ButtonFlag(Button));
        TWinControl* root = &Root;
        Application->Post([=] {
            switch (Kind) {
            case ikDown:
                root->HandleMouseDown(Button, shift, X, Y);
                break;
            case ikDoubleClick:
                root->HandleMouseDown(Button, shift, X, Y, true);
                break;
            case ikMove:
                root->HandleMouseMove(shift, X, Y);
                break;
            case ikUp:
                root->HandleMouseUp(Button, static_cast<TShiftState>(shift & ~ButtonFlag(Button)),
                                    X, Y);
                break;
            case ikWheel:
                root->HandleMouseWheel(shift, Wheel, X, Y);
                break;
            }
        });
    }

    // Drains SDL's queue; the constructor installs it as Application->Pump. The modifier bits are
    // read once per event and masked to the keys, as Post adds the buttons itself.
    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            const TShiftState mods =
                static_cast<TShiftState>(ShiftFromSDL() & (ssShift | ssCtrl | ssAlt));
            TMouseButton b;
            switch (e.type) {
            case SDL_QUIT:
                Closed = true;
                break;
            case SDL_WINDOWEVENT:
                // The root takes the new client size and keeps its Left and Top; both resizing and
                // exposure repaint the whole tree.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Root.SetBounds(Root.Left(), Root.Top(), e.window.data1, e.window.data2);
                    InvalidateTree(Root);
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    InvalidateTree(Root);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only clicks == 2 is a double click; a third quick click arrives as an ordinary
                // press.
                if (ButtonFromSDL(e.button.button, b))
                    Post(e.button.clicks == 2 ? ikDoubleClick : ikDown, b, e.button.x, e.button.y,
                         0, mods);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ButtonFromSDL(e.button.button, b))
                    Post(ikUp, b, e.button.x, e.button.y, 0, mods);
                break;
            case SDL_MOUSEMOTION:
                // Post uses the button argument only for presses, double clicks and releases.
                Post(ikMove, mbLeft, e.motion.x, e.motion.y, 0, mods);
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                // The position comes from the current mouse state, and each wheel step becomes 120
                // units: e.wheel.y = -2 gives -240.
                Post(ikWheel, mbLeft, x, y, e.wheel.y * 120, mods);
                break;
            }
            default:
                break;
            }
        }
    }

    // Screen->Cursor overrides the control under the pointer unless it is crDefault.
    void FollowCursor() {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        TCursor c = Screen->Cursor();
        if (c == crDefault)
            c = Root.CursorAt({x, y});
        if (c == ShownCursor)
            return;
        ShownCursor = c;
        // The reference inserts a null entry on first use; if neither the screen's image nor a
        // system cursor can be made, the entry stays null and creation is tried again the next
        // time that cursor comes up.
        SDL_Cursor*& cursor = Cursors[c];
        if (cursor == nullptr) {
            if (const TCursorImage* image = Screen->Cursors(c)) {
                uint8_t data[128], mask[128];
                // Each 32-bit row is split into 4 bytes, most significant byte first, as SDL's
                // 32x32 monochrome data and mask: 0x80000001 becomes 0x80, 0x00, 0x00, 0x01.
                for (int row = 0; row < 32; ++row)
                    for (int k = 0; k < 4; ++k) {
                        data[row * 4 + k] = static_cast<uint8_t>(image->Image[row] >> (24 - 8 * k));
                        mask[row * 4 + k] = static_cast<uint8_t>(image->Mask[row] >> (24 - 8 * k));
                    }
                cursor = SDL_CreateCursor(data, mask, 32, 32, image->HotSpot.X, image->HotSpot.Y);
            }
            if (cursor == nullptr)
                cursor = SDL_CreateSystemCursor(SystemCursor(c));
        }
        if (cursor != nullptr)
            SDL_SetCursor(cursor);
    }

    // Frame and texture follow the root's size but never go below 1x1, and the texture is remade
    // only when that size changes.
    void Present() {
        const int32_t w = std::max(Root.Width(), 1), h = std::max(Root.Height(), 1);
        if (Frame.Width() != w || Frame.Height() != h) {
            Frame.SetPixelFormat(pf32bit);
            Frame.SetSize(w, h);
            if (Texture != nullptr)
                SDL_DestroyTexture(Texture);
            Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, w, h);
        }
        // Areas that no custom control covers show clBtnFace.
        Frame.Canvas().Brush().SetColor(clBtnFace);
        Frame.Canvas().FillRect({0, 0, w, h});
        Compose(Root, Frame);
        // The pitch is w * 4 bytes: one 32-bit 0x00RRGGBB value per pixel, matching the RGB888
        // texture.
        SDL_UpdateTexture(Texture, nullptr, Frame.ScanLine(0), w * 4);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
        SDL_RenderPresent(Renderer);
    }
};

// A failure after SDL_InitSubSystem releases the window and the subsystem before throwing, since a
// destructor does not run for a constructor that throws.
TSDLHost::TSDLHost(TWinControl& Root, const std::string& Title)
    : FImpl(std::make_unique<TImpl>(Root)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw EInvalidGraphicOperation(std::string("Cannot open a window: ") + SDL_GetError());
    FImpl->Window = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, std::max(Root.Width(), 1),
                                     std::max(Root.Height(), 1), SDL_WINDOW_RESIZABLE);
    if (FImpl->Window != nullptr)
        FImpl->Renderer = SDL_CreateRenderer(FImpl->Window, -1, SDL_RENDERER_SOFTWARE);
    if (FImpl->Renderer == nullptr) {
        // The error text is copied before the cleanup calls, which can replace SDL's last error.
        const std::string why = SDL_GetError();
        if (FImpl->Window != nullptr)
            SDL_DestroyWindow(FImpl->Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw EInvalidGraphicOperation("Cannot open a window: " + why);
    }
    // Pump keeps a raw pointer to TImpl; the destructor clears it first so no later
    // ProcessMessages reaches a freed TImpl.
    Application->Pump = [impl = FImpl.get()] { impl->PumpEvents(); };
    // The handles and invalidation come before the first Step, so its first frame already shows
    // painted surfaces.
    Root.HandleNeeded();
    InvalidateTree(Root);
}

TSDLHost::~TSDLHost() {
    Application->Pump = nullptr;
    for (auto& [id, cursor] : FImpl->Cursors)
        if (cursor != nullptr)
            SDL_FreeCursor(cursor);
    if (FImpl->Texture != nullptr)
        SDL_DestroyTexture(FImpl->Texture);
    // The renderer is destroyed before the window it draws to.
    SDL_DestroyRenderer(FImpl->Renderer);
    SDL_DestroyWindow(FImpl->Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TSDLHost::Step() {
    Application->ProcessMessages();
    // The cursor is chosen after the handlers have run, so it reflects the state they left.
    FImpl->FollowCursor();
    FImpl->Present();
    return !FImpl->Closed;
}

// Between rounds it waits up to 16 ms for input, about 60 rounds a second when idle and sooner
// when an event arrives.
void TSDLHost::Run() {
    while (!Application->Terminated() && Step())
        SDL_WaitEventTimeout(nullptr, 16);
}

// X and Y are window pixels; the event goes through PumpEvents like any other.
void TSDLHost::Inject(TInputKind Kind, TMouseButton Button, int32_t X, int32_t Y,
                      int32_t WheelDelta) {
    // A real window-system event, so that it takes the same path as the user's input.
    SDL_Event e{};
    const uint32_t window = SDL_GetWindowID(FImpl->Window);
    // Any value other than mbLeft and mbRight is sent as the middle button.
    const uint8_t button = Button == mbLeft    ? SDL_BUTTON_LEFT
                           : Button == mbRight ? SDL_BUTTON_RIGHT
                                               : SDL_BUTTON_MIDDLE;
    switch (Kind) {
    case ikDown:
    case ikDoubleClick:
    case ikUp:
        e.type = Kind == ikUp ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window;
        e.button.button = button;
        e.button.state = Kind == ikUp ? SDL_RELEASED : SDL_PRESSED;
        e.button.clicks = Kind == ikDoubleClick ? 2 : 1;
        e.button.x = X;
        e.button.y = Y;
        break;
    case ikMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.x = X;
        e.motion.y = Y;
        break;
    case ikWheel:
        // The pointer is moved first because PumpEvents takes the wheel's position from the mouse
        // state. WheelDelta / 120 truncates: 180 sends one step, 60 sends none.
        SDL_WarpMouseInWindow(FImpl->Window, X, Y);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window;
        e.wheel.y = WheelDelta / 120;
        break;
    }
    SDL_PushEvent(&e);
}

// Dest gets the renderer's output size; when that is zero, Dest is resized but no pixels are read.
void TSDLHost::Screenshot(TBitmap& Dest) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(FImpl->Renderer, &w, &h);
    Dest.SetPixelFormat(pf32bit);
    Dest.SetSize(w, h);
    if (w > 0 && h > 0)
        SDL_RenderReadPixels(FImpl->Renderer, nullptr, SDL_PIXELFORMAT_RGB888, Dest.ScanLine(0),
                             w * 4);
}

// The root is placed at (0,0) and clipped to all of Dest.
void TSDLHost::Compose(TWinControl& Root, TBitmap& Dest) {
    ComposeInto(Root, {0, 0}, {0, 0, Dest.Width(), Dest.Height()}, Dest);
}

} // namespace orv
