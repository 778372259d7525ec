// TSpeedButton: a tool button with a glyph that can stay down and work in exclusive groups.
#pragma once

#include "platform/controls.h"

#include <string>

namespace orv {

// A button that raises OnClick on a left click. With a GroupIndex other than 0 it stays down when
// clicked and releases every other button of the same group on the same parent; a down button of
// a group comes up again on a click only when AllowAllUp is set. The Down state changes before
// OnClick, so a handler sees the new state.
//
// The glyph is a bitmap holding NumGlyphs images side by side: 1 up, 2 disabled, 3 pressed, 4 down
// (missing ones fall back to the first). The colour of the glyph's bottom-left pixel is
// transparent.
class TSpeedButton : public TCustomControl {
public:
    explicit TSpeedButton(TComponent* AOwner); // 23 x 22
    const char* ClassName() const override { return "TSpeedButton"; }

    bool Down() const { return FDown; }
    void SetDown(bool Value);
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap& Glyph() { return FGlyph; }
    // Takes a copy of the bitmap as the glyph.
    void SetGlyph(const TBitmap& Value);
    int32_t NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int32_t Value); // clamped to 1..4
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    void SetEnabled(bool Value) override;

    // Clicks the button as a user would (the group logic, then OnClick).
    void Click() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Paint() override;

private:
    // Releases the other down buttons of the group.
    void UpdateExclusive();

    bool FDown = false;
    bool FPressed = false;
    int32_t FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FFlat = false;
    TBitmap FGlyph;
    int32_t FNumGlyphs = 1;
    std::string FCaption;
};

} // namespace orv
