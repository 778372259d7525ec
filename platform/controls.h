// Controls of the platform layer: TControl (position, size, visibility, alignment, cursor and the
// mouse handlers with their events), TWinControl (child controls, alignment layout, the window
// creation hook and the routing of mouse input to the control under the pointer) and
// TCustomControl (a control with a drawing surface of its own and a virtual Paint).
//
// Coordinates: a control's Left and Top are relative to its parent's client area; mouse handlers
// receive the control's own client coordinates (0, 0 at its top-left pixel). The window system (a
// host, or a test) hands input to the root control through the Handle... methods of TWinControl,
// which route it as a desktop would: the deepest visible, enabled control under the pointer gets a
// press and keeps the mouse (capture) until every button is released.
//
// The base handlers raise their events as the component framework does: MouseDown and MouseMove
// raise OnMouseDown / OnMouseMove, MouseUp raises OnMouseUp; a left press and release on the same
// control raises Click (before MouseUp); a double click raises DblClick and then MouseDown with
// ssDouble in the shift state. Subclasses override the protected virtual handlers and call the
// inherited one where the event is to be raised.
#pragma once

#include "platform/classes.h"
#include "platform/geometry.h"
#include "platform/graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TWinControl;

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Keys and buttons held during a mouse event (a bit set).
enum TShiftStateFlag : uint16_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = uint16_t;

enum TAlign : uint8_t {
    alNone = 0,
    alTop = 1,
    alBottom = 2,
    alLeft = 3,
    alRight = 4,
    alClient = 5
};

// Cursor numbers: the standard cursors are negative (crDefault is 0); applications add their own
// under positive numbers in Screen's cursor table.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TDragMode : uint8_t { dmManual = 0, dmAutomatic = 1 };
enum TDragState : uint8_t { dsDragEnter = 0, dsDragLeave = 1, dsDragMove = 2 };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent =
    std::function<void(TObject* Sender, int32_t& NewWidth, int32_t& NewHeight, bool& Resize)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override; // leaves its parent
    const char* ClassName() const override { return "TControl"; }

    // Position and size. SetBounds asks CanResize (OnCanResize) before a change of size, then
    // raises Resize (OnResize) and lets the parent realign its children.
    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    // Visible and every parent visible.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* Value) { FPopupMenu = Value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }

    // Conversion between this control's client coordinates and those of the root control.
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    // Asks for the control to be painted again (controls without a surface of their own ignore it).
    virtual void Invalidate() {}

    // Events of the platform, raised by the base handlers.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

protected:
    // The mouse handlers; each raises its event.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void Click();
    virtual void DblClick();
    // OnMouseWheel, then (when not handled) OnMouseWheelDown or OnMouseWheelUp; true if handled.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    // OnCanResize; false refuses the new size.
    virtual bool CanResize(int32_t& NewWidth, int32_t& NewHeight);
    // After a change of size: raises OnResize.
    virtual void Resize();

private:
    friend class TWinControl;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TCursor FCursor = crDefault;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    // Destroys the child controls (last first), as a window takes its children with it.
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Child control i, 0-based, in the order they were inserted.
    TControl* Controls(int i) const { return FControls.at(static_cast<size_t>(i)); }

    // The window: created once, when the control is first shown by a host or when HandleNeeded is
    // called; CreateWnd runs then (parents before children).
    bool HandleAllocated() const { return FHandleAllocated; }
    void HandleNeeded();

    // Lays out the aligned children inside the client area: top, bottom, left and right ones in
    // that order against the remaining edges, then client ones in what is left.
    void Realign();

    // The deepest visible, enabled control at the client point P (this control when no child is
    // there), or nullptr when P lies outside the client area.
    TControl* ControlAtPoint(TPoint P);
    // The control holding the mouse between a press and the release of every button.
    TControl* MouseCapture() const { return FCapture; }
    // The cursor to show at client point P: the cursor of the deepest control there that is not
    // crDefault, else crDefault.
    TCursor CursorAt(TPoint P);

    // Input from the window system in this control's client coordinates (this is normally the
    // root control of a window).
    void HandleMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                         bool DoubleClick = false);
    void HandleMouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void HandleMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    // The wheel goes to the control under the pointer and then to its parents until one handles it.
    bool HandleMouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y);

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

protected:
    // Called once when the window is created; subclasses finish their set-up here.
    virtual void CreateWnd() {}
    // Positions the aligned children inside Rect, shrinking it.
    virtual void AlignControls(TRect& Rect);

private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    TWinControl* Root();
    // A control of this window was removed: forget it as capture or press target.
    void ForgetControl(TControl* Control);

    std::vector<TControl*> FControls;
    bool FHandleAllocated = false;
    bool FAligning = false;
    TControl* FCapture = nullptr;     // root only: the control holding the mouse
    TControl* FPressed = nullptr;     // root only: where the left button went down
    TControl* FDispatching = nullptr; // root only: the control a handler is running for
    uint16_t FButtonsDown = 0;        // root only: bit per TMouseButton
    TControl* FPopup = nullptr;       // root only: an open drop-down list
    TControl* FPopupOwner = nullptr;
    std::function<void()> FClosePopup;

public:
    // A drop-down list shown on the root window: a press anywhere outside Popup and Owner closes
    // it (through Close) before the press is handled.
    void ShowPopup(TControl* Popup, TControl* Owner, std::function<void()> Close);
    void HidePopup(TControl* Popup);
};

// The face colour of buttons and panels, and the bevel colours.
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clBtnShadow = 0xA0A0A0;
constexpr TColor clBtnHighlight = 0xFFFFFF;

// A windowed control that draws itself on a surface of its own size. Paint draws the control;
// Invalidate asks for a Paint on the next Application->ProcessMessages, Repaint paints at once.
// What is drawn on Canvas outside Paint (feedback such as XOR outlines) is shown as it is. When the
// control is resized the surface follows, keeping its content where it overlaps.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    const char* ClassName() const override { return "TCustomControl"; }

    TCanvas& Canvas() { return FSurface.Canvas(); }
    // What the window shows of this control.
    const TBitmap& Surface() const { return FSurface; }

    // The background colour that subclasses paint with.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    void Invalidate() override;
    void Repaint();
    // Number of Paint calls so far (for tests and hosts that count frames).
    uint64_t PaintCount() const { return FPaintCount; }

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

protected:
    virtual void Paint() {}

private:
    TBitmap FSurface;
    TColor FColor = clBtnFace;
    uint64_t FPaintCount = 0;
};

} // namespace orv
