// TSpeedButton: group logic and painting.
#include "platform/buttons.h"

#include "platform/extctrls.h"

#include <algorithm>

namespace orv {

TSpeedButton::TSpeedButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // The default size is 23 by 22 pixels.
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool Value) {
    // A button in group 0 can never be down.
    if (FGroupIndex == 0)
        Value = false; // only grouped buttons stay down
    if (Value == FDown)
        return;
    // With FAllowAllUp false, only UpdateExclusive on another button of the group brings this one
    // up.
    if (FDown && !Value && !FAllowAllUp)
        return; // a down button of an exclusive group comes up only when another goes down
    FDown = Value;
    // FDown is set first, so UpdateExclusive skips this button and clears only the others.
    if (FDown)
        UpdateExclusive();
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int32_t Value) {
    // Moving a down button into a group raises the group's other down buttons.
    FGroupIndex = Value;
    if (FDown)
        UpdateExclusive();
}

// Siblings are cleared by writing FDown directly, not through SetDown, so their FAllowAllUp cannot
// refuse it. Only buttons with the same parent and the same nonzero group index are affected.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || Parent() == nullptr)
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other == nullptr || other == this || other->FGroupIndex != FGroupIndex)
            continue;
        if (other->FDown) {
            other->FDown = false;
            other->Invalidate();
        }
    }
}

void TSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap& Value) {
    FGlyph.Assign(Value);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t Value) {
    // The clamp also keeps the division by FNumGlyphs in Paint away from zero.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetCaption(const std::string& Value) {
    FCaption = Value;
    Invalidate();
}

void TSpeedButton::SetEnabled(bool Value) {
    TCustomControl::SetEnabled(Value);
    Invalidate();
}

void TSpeedButton::Click() {
    // A click on a grouped button puts it down, or brings it up again when FAllowAllUp is set.
    // Ungrouped buttons only pass the click on.
    if (FGroupIndex != 0) {
        if (!FDown) {
            FDown = true;
            UpdateExclusive();
        } else if (FAllowAllUp) {
            FDown = false;
        }
        Invalidate();
    }
    TCustomControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && Enabled()) {
        FPressed = true;
        Invalidate();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && FPressed) {
        FPressed = false;
        Invalidate();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetStyle(bsSolid);
    // A button that is down but not being pressed gets a lighter face.
    c.Brush().SetColor(FDown && !FPressed ? 0xF8F8F8 : Color());
    TRect r = ClientRect();
    c.FillRect(r);
    if (FDown || FPressed)
        DrawBevel(c, r, bvLowered, 1);
    else if (!FFlat)
        DrawBevel(c, r, bvRaised, 1);

    // A sunken button shifts its content by one pixel.
    const int32_t offset = FDown || FPressed ? 1 : 0;
    if (!FGlyph.Empty()) {
        // The glyph is a strip of FNumGlyphs equal images: normal, disabled, pressed, down. Each
        // image is used only if the strip has it.
        const int32_t w = FGlyph.Width() / FNumGlyphs, h = FGlyph.Height();
        int index = 0;
        if (!Enabled() && FNumGlyphs > 1)
            index = 1;
        else if (FPressed && FNumGlyphs > 2)
            index = 2;
        else if (FDown && FNumGlyphs > 3)
            index = 3;
        const int32_t x0 = (Width() - w) / 2 + offset, y0 = (Height() - h) / 2 + offset;
        // The bottom-left pixel of the strip gives the colour that is left undrawn.
        const TColor transparent = FGlyph.Canvas().Pixels(0, h - 1);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const TColor p = FGlyph.Canvas().Pixels(index * w + x, y);
                if (p != transparent)
                    c.SetPixels(x0 + x, y0 + y, p);
            }
    } else if (!FCaption.empty()) {
        // The text is drawn with a clear brush so it does not paint over the face, and the solid
        // style is restored afterwards.
        c.Brush().SetStyle(bsClear);
        c.Font().SetColor(Enabled() ? clBlack : clGray);
        const TPoint extent = c.TextExtent(FCaption);
        c.TextOut((Width() - extent.X) / 2 + offset, (Height() - extent.Y) / 2 + offset, FCaption);
        c.Brush().SetStyle(bsSolid);
    }
}

} // namespace orv
