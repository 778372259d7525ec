// TControl and TWinControl: geometry, parenting, alignment layout, mouse routing and capture.
#include "platform/controls.h"

#include "platform/forms.h"

#include <algorithm>

namespace orv {

namespace {
// True when Control is Ancestor or lies inside it.
bool IsWithin(const TControl* Control, const TControl* Ancestor) {
    // Walks the parent chain upward from Control. A null Control, or a null Ancestor that is never
    // reached, gives false.
    for (const TControl* c = Control; c != nullptr; c = c->Parent())
        if (c == Ancestor)
            return true;
    return false;
}

uint16_t ButtonBit(TMouseButton Button) {
    // Each TMouseButton value picks one bit, so FButtonsDown can track several buttons held at
    // once.
    return static_cast<uint16_t>(1u << Button);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Detaching through RemoveControl also clears the root's capture, pressed, dispatch and popup
    // pointers into this control. Routing then never touches freed memory.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // CanResize is asked only when the size would change. A pure move never consults OnCanResize.
    const bool sizeChanges = AWidth != FWidth || AHeight != FHeight;
    // If the handler refuses, the old size is kept but the move still applies. If it allows, any
    // sizes it rewrote through the references are used.
    if (sizeChanges && !CanResize(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    const bool moved = ALeft != FLeft || ATop != FTop;
    // When nothing changes, the method returns early, so Resize and the parent's Realign do not
    // fire.
    if (!resized && !moved)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (resized)
        Resize();
    // Only an aligned control affects the parent's layout. A free-floating control that moves
    // leaves its siblings alone.
    if (FParent != nullptr && FAlign != alNone)
        FParent->Realign();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value)
        return;
    FVisible = Value;
    if (FParent != nullptr)
        FParent->Realign();
}

// A control is showing only if it and every ancestor are visible. FVisible on its own does not
// imply that.
bool TControl::Showing() const {
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->FVisible)
            return false;
    return true;
}

void TControl::SetEnabled(bool Value) {
    // No event or realign is triggered. ControlAtPoint skips disabled controls, so their area
    // falls through to siblings underneath or to the parent.
    FEnabled = Value;
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent)
        return;
    // If walking up from AParent reaches this, then AParent is this control or one of its
    // descendants, and the parenting would form a cycle. A null AParent never matches.
    if (IsWithin(AParent, this))
        throw EConvertError(std::string("Control '") + Name() + "' cannot be its own parent");
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (AParent != nullptr)
        AParent->InsertControl(this);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value)
        return;
    FAlign = Value;
    if (FParent != nullptr)
        FParent->Realign();
}

TPoint TControl::ClientToScreen(TPoint P) const {
    // Adds the offsets of this control and each ancestor, but not the root's own, so the root's
    // client space is the coordinate space used here. For example, a child at (5,7) in a panel at
    // (10,20) maps (1,1) to (16,28).
    for (const TControl* c = this; c->FParent != nullptr; c = c->FParent) {
        P.X += c->FLeft;
        P.Y += c->FTop;
    }
    return P;
}

TPoint TControl::ScreenToClient(TPoint P) const {
    const TPoint origin = ClientToScreen({0, 0});
    return {P.X - origin.X, P.Y - origin.Y};
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
    // OnMouseWheel runs first. The direction-specific handler runs only if it did not set handled.
    // A delta of 0 fires neither directional event.
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled) {
        if (WheelDelta < 0 && OnMouseWheelDown)
            OnMouseWheelDown(this, Shift, MousePos, handled);
        else if (WheelDelta > 0 && OnMouseWheelUp)
            OnMouseWheelUp(this, Shift, MousePos, handled);
    }
    return handled;
}

bool TControl::CanResize(int32_t& NewWidth, int32_t& NewHeight) {
    bool allowed = true;
    if (OnCanResize)
        OnCanResize(this, NewWidth, NewHeight, allowed);
    // The clamp comes after the handler, so a negative size written by OnCanResize still ends up
    // at 0.
    NewWidth = std::max(NewWidth, 0);
    NewHeight = std::max(NewHeight, 0);
    return allowed;
}

void TControl::Resize() {
    if (OnResize)
        OnResize(this);
}

// ---------------------------------------------------------------------------------------------
// TWinControl
// ---------------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // A child's destructor may destroy a sibling, which then leaves the list itself: take one at a
    // time from the live list.
    while (!FControls.empty()) {
        // The child is removed before it is deleted. Its ~TControl then sees FParent as null and
        // does not look up this half-destroyed parent.
        TControl* child = FControls.back();
        RemoveControl(child);
        delete child;
    }
}

void TWinControl::InsertControl(TControl* Control) {
    // This does not detach the control from a previous parent. SetParent removes it first.
    FControls.push_back(Control);
    Control->FParent = this;
    // A child added after this control has a handle gets its handles at once, for the child and
    // its whole subtree.
    if (FHandleAllocated)
        if (auto* win = dynamic_cast<TWinControl*>(Control))
            win->HandleNeeded();
    Realign();
}

void TWinControl::RemoveControl(TControl* Control) {
    auto it = std::find(FControls.begin(), FControls.end(), Control);
    if (it == FControls.end())
        return;
    // ForgetControl runs on the root while the control is still linked in, so the root's capture,
    // pressed, dispatch and popup pointers into the removed subtree are dropped.
    Root()->ForgetControl(Control);
    FControls.erase(it);
    Control->FParent = nullptr;
    // An unaligned child takes no part in AlignControls, so removing it leaves the layout
    // unchanged.
    if (Control->FAlign != alNone)
        Realign();
}

TWinControl* TWinControl::Root() {
    TWinControl* root = this;
    while (root->Parent() != nullptr)
        root = root->Parent();
    return root;
}

void TWinControl::ShowPopup(TControl* Popup, TControl* Owner, std::function<void()> Close) {
    // Popup state lives only on the root, so every control in one tree shares a single open popup.
    TWinControl* root = Root();
    if (root->FPopup != nullptr && root->FPopup != Popup) {
        // The previous close callback is moved out and the state is cleared before it runs. A
        // callback that calls ShowPopup or HidePopup then sees no stale popup. Showing the same
        // popup again replaces only the owner and the callback.
        auto close = std::move(root->FClosePopup);
        root->FPopup = root->FPopupOwner = nullptr;
        if (close)
            close();
    }
    root->FPopup = Popup;
    root->FPopupOwner = Owner;
    root->FClosePopup = std::move(Close);
}

void TWinControl::HidePopup(TControl* Popup) {
    TWinControl* root = Root();
    // Clears the state only if Popup is the current one, and does not call its close callback.
    if (root->FPopup == Popup) {
        root->FPopup = root->FPopupOwner = nullptr;
        root->FClosePopup = nullptr;
    }
}

void TWinControl::ForgetControl(TControl* Control) {
    // A popup whose list or owner lies in the removed subtree is dropped without calling its close
    // callback.
    if (FPopup != nullptr && (IsWithin(FPopup, Control) || IsWithin(FPopupOwner, Control))) {
        FPopup = FPopupOwner = nullptr;
        FClosePopup = nullptr;
    }
    if (FCapture != nullptr && IsWithin(FCapture, Control))
        FCapture = nullptr;
    if (FPressed != nullptr && IsWithin(FPressed, Control))
        FPressed = nullptr;
    // Clearing FDispatching is how HandleMouseDown and HandleMouseUp find out that a handler
    // destroyed their target.
    if (FDispatching != nullptr && IsWithin(FDispatching, Control))
        FDispatching = nullptr;
}

void TWinControl::HandleNeeded() {
    // CreateWnd runs once per control. The loop still walks every child, so a subtree added before
    // allocation gets its handles here.
    if (!FHandleAllocated) {
        FHandleAllocated = true;
        CreateWnd();
    }
    for (size_t i = 0; i < FControls.size(); ++i)
        if (auto* win = dynamic_cast<TWinControl*>(FControls[i]))
            win->HandleNeeded();
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    const int32_t oldWidth = Width(), oldHeight = Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // TControl::SetBounds realigns only the parent. This control also lays out its own children
    // when its size changes.
    if (Width() != oldWidth || Height() != oldHeight)
        Realign();
}

void TWinControl::Realign() {
    // Children placed by AlignControls call SetBounds, which calls Realign on this parent again.
    // The flag turns that nested call into a no-op.
    if (FAligning)
        return;
    FAligning = true;
    TRect rect = ClientRect();
    AlignControls(rect);
    FAligning = false;
}

void TWinControl::AlignControls(TRect& Rect) {
    // Fills edges in a fixed order: every top child, then bottom, left, right, and finally client.
    // Within each pass, children go in list order. For example, with a remaining rect of
    // (0,0)-(100,50), a top child of height 10 gets (0,0,100,10). A left child of width 20 then
    // gets (0,10,20,40), and a client child fills (20,10)-(100,50).
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (size_t i = 0; i < FControls.size(); ++i) {
            TControl* c = FControls[i];
            if (c->FAlign != align || !c->FVisible)
                continue;
            const int32_t w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
            switch (align) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, w, c->Height());
                // The min and max clamps keep the remaining rect from turning inside out when the
                // children are larger than the space.
                Rect.Top = std::min(Rect.Top + c->Height(), Rect.Bottom);
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - c->Height(), w, c->Height());
                Rect.Bottom = std::max(Rect.Bottom - c->Height(), Rect.Top);
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->Width(), h);
                Rect.Left = std::min(Rect.Left + c->Width(), Rect.Right);
                break;
            case alRight:
                c->SetBounds(Rect.Right - c->Width(), Rect.Top, c->Width(), h);
                Rect.Right = std::max(Rect.Right - c->Width(), Rect.Left);
                break;
            default:
                // Every client-aligned child gets the same remaining rect, so several of them
                // overlap.
                c->SetBounds(Rect.Left, Rect.Top, w, h);
                break;
            }
        }
    }
}

TControl* TWinControl::ControlAtPoint(TPoint P) {
    // P is in this control's client coordinates. Only a point outside this control gives nullptr.
    // Inside, the result is at least this control.
    if (P.X < 0 || P.Y < 0 || P.X >= Width() || P.Y >= Height())
        return nullptr;
    // Later children lie on top of earlier ones.
    for (size_t i = FControls.size(); i-- > 0;) {
        TControl* c = FControls[i];
        if (!c->FVisible || !c->FEnabled)
            continue;
        const TPoint local{P.X - c->FLeft, P.Y - c->FTop};
        if (local.X < 0 || local.Y < 0 || local.X >= c->FWidth || local.Y >= c->FHeight)
            continue;
        // The point is already known to lie within the child, so the recursive call never returns
        // nullptr.
        if (auto* win = dynamic_cast<TWinControl*>(c))
            return win->ControlAtPoint(local);
        return c;
    }
    return this;
}

TCursor TWinControl::CursorAt(TPoint P) {
    // The deepest control under the point with a non-default cursor wins, looking upward through
    // its parents.
    for (TControl* c = ControlAtPoint(P); c != nullptr; c = c->Parent())
        if (c->Cursor() != crDefault)
            return c->Cursor();
    return crDefault;
}

// Input is routed from the root control, which keeps the capture; a call on another control is
// passed to the root in its coordinates.
void TWinControl::HandleMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                                  bool DoubleClick) {
    // A non-root control converts to the root's coordinates and forwards the call, so capture and
    // click state are always kept on the root.
    if (Parent() != nullptr) {
        const TPoint p = ClientToScreen({X, Y});
        return Root()->HandleMouseDown(Button, Shift, p.X, p.Y, DoubleClick);
    }
    // While a button is held, every event goes to the captured control, even outside its bounds.
    TControl* target = FCapture != nullptr ? FCapture : ControlAtPoint({X, Y});
    // A press outside both the popup and its owner closes the popup. This is skipped while capture
    // is held, so the drag that opened a popup does not close it.
    if (FPopup != nullptr && FCapture == nullptr && !IsWithin(target, FPopup) &&
        !IsWithin(target, FPopupOwner)) {
        auto close = std::move(FClosePopup);
        FPopup = FPopupOwner = nullptr;
        if (close)
            close();
        target = ControlAtPoint({X, Y}); // the list may have covered the point
    }
    if (target == nullptr)
        return;
    // The target holds capture until every button is released again.
    FCapture = target;
    FButtonsDown |= ButtonBit(Button);
    if (Button == mbLeft)
        FPressed = target;
    const TPoint local = target->ScreenToClient({X, Y});
    // FDispatching is set so that a handler which destroys the target, through ForgetControl,
    // clears it. The code then stops before touching the freed control.
    FDispatching = target;
    if (DoubleClick) {
        target->DblClick();
        if (FDispatching != target)
            return; // the handler destroyed the control
        Shift |= ssDouble;
    }
    target->MouseDown(Button, Shift, local.X, local.Y);
    FDispatching = nullptr;
}

void TWinControl::HandleMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (Parent() != nullptr) {
        const TPoint p = ClientToScreen({X, Y});
        return Root()->HandleMouseMove(Shift, p.X, p.Y);
    }
    TControl* target = FCapture != nullptr ? FCapture : ControlAtPoint({X, Y});
    if (target == nullptr)
        return;
    const TPoint local = target->ScreenToClient({X, Y});
    target->MouseMove(Shift, local.X, local.Y);
}

void TWinControl::HandleMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Parent() != nullptr) {
        const TPoint p = ClientToScreen({X, Y});
        return Root()->HandleMouseUp(Button, Shift, p.X, p.Y);
    }
    TControl* target = FCapture != nullptr ? FCapture : ControlAtPoint({X, Y});
    // The button's bit is cleared before the target is used. Capture ends only when the last held
    // button is released.
    FButtonsDown &= static_cast<uint16_t>(~ButtonBit(Button));
    if (FButtonsDown == 0)
        FCapture = nullptr;
    if (target == nullptr)
        return;
    const TPoint local = target->ScreenToClient({X, Y});
    FDispatching = target;
    if (Button == mbLeft) {
        // A click needs the left press and release on the same control, with the release inside
        // its bounds. Pressing, dragging out under capture and then releasing gives no Click.
        const bool clicked = FPressed == target && local.X >= 0 && local.Y >= 0 &&
                             local.X < target->Width() && local.Y < target->Height();
        FPressed = nullptr;
        if (clicked) {
            target->Click();
            if (FDispatching != target)
                return; // the click handler destroyed the control
        }
    }
    target->MouseUp(Button, Shift, local.X, local.Y);
    FDispatching = nullptr;
}

bool TWinControl::HandleMouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y) {
    const TPoint screen = ClientToScreen({X, Y});
    // The wheel is offered to the control under the point and then to each ancestor. Each one gets
    // the same screen point in its own coordinates, and the first that handles it stops the walk.
    for (TControl* c = ControlAtPoint({X, Y}); c != nullptr; c = c->Parent()) {
        const TPoint local = c->ScreenToClient(screen);
        if (c->DoMouseWheel(Shift, WheelDelta, local))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// TCustomControl
// ---------------------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FSurface.SetPixelFormat(pf32bit);
}

TCustomControl::~TCustomControl() {
    // Invalidate hands Application a callback that captures this, so Application is told when the
    // control goes away.
    Application->ForgetControl(this);
}

void TCustomControl::SetColor(TColor Value) {
    // The control is invalidated even when the colour is unchanged.
    FColor = Value;
    Invalidate();
}

void TCustomControl::Invalidate() {
    // Painting is requested through Application rather than done immediately. The queued callback
    // calls Repaint later.
    Application->InvalidateControl(this, [this] { Repaint(); });
}

void TCustomControl::Repaint() {
    // FPaintCount counts every Repaint that reaches Paint.
    ++FPaintCount;
    Paint();
}

void TCustomControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The backing surface follows the control's size. A change in size reallocates it and
    // schedules a repaint, while a pure move does neither.
    if (FSurface.Width() != Width() || FSurface.Height() != Height()) {
        FSurface.SetSize(Width(), Height());
        Invalidate();
    }
}

} // namespace orv
