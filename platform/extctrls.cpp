// TPanel.
#include "platform/extctrls.h"

#include <algorithm>

namespace orv {

// Each pass draws one ring: the left and top edges in the top-left colour, then the right and
// bottom edges in the other colour. It then moves R in by one pixel on every side. Passes stop
// early once R is no more than one pixel wide or high. Example: R = (0, 0, 10, 10) with Width 2
// ends as (2, 2, 8, 8).
void DrawBevel(TCanvas& Canvas, TRect& R, TBevelCut Cut, int32_t Width) {
    if (Cut == bvNone)
        return;
    const TColor topLeft = Cut == bvRaised ? clBtnHighlight : clBtnShadow;
    const TColor bottomRight = Cut == bvRaised ? clBtnShadow : clBtnHighlight;
    TPen& pen = Canvas.Pen();
    // The caller's pen is copied here and put back at the end, so the width, style, mode and
    // colours set below do not leak into later drawing.
    const TPen saved = pen;
    pen.SetWidth(1);
    pen.SetStyle(psSolid);
    pen.SetMode(pmCopy);
    for (int32_t i = 0; i < Width && R.Right - R.Left > 1 && R.Bottom - R.Top > 1; ++i) {
        pen.SetColor(topLeft);
        Canvas.MoveTo(R.Left, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Top);
        Canvas.LineTo(R.Right - 1, R.Top);
        pen.SetColor(bottomRight);
        Canvas.LineTo(R.Right - 1, R.Bottom - 1);
        Canvas.LineTo(R.Left - 1, R.Bottom - 1);
        R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    }
    pen.Assign(saved);
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetCaption(const std::string& Value) {
    FCaption = Value;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
    FBevelInner = Value;
    Invalidate();
}

void TPanel::SetBevelWidth(int32_t Value) {
    // Widths below 1 become 1.
    FBevelWidth = std::max(Value, 1);
    Invalidate();
}

void TPanel::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    TRect r = ClientRect();
    c.FillRect(r);
    // The outer bevel has already shrunk r, so the inner bevel is drawn inside it.
    DrawBevel(c, r, FBevelOuter, FBevelWidth);
    DrawBevel(c, r, FBevelInner, FBevelWidth);
    if (!FCaption.empty()) {
        c.Brush().SetStyle(bsClear);
        const TPoint extent = c.TextExtent(FCaption);
        // Example: a width of 185 and a text width of 40 put the text at x = 72.
        c.TextOut((Width() - extent.X) / 2, (Height() - extent.Y) / 2, FCaption);
        c.Brush().SetStyle(bsSolid);
    }
}

} // namespace orv
