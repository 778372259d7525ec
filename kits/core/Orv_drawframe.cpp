// DrawFrame: the frames drawn around views, made of one-pixel rings.
#include "kits/core/Orv_orvbase.h"

#include "platform/graphics.h"

namespace orv {

namespace {
// One ring of the rectangle Left..Right x Top..Bottom (inclusive): the top row and left column
// (less the top-right and bottom-left corners) in TopLeft, the bottom row and right column in
// BottomRight. Every pixel is written once.
void Ring(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, TColor TopLeft,
          TColor BottomRight) {
    if (Left > Right || Top > Bottom)
        return;
    TPen& pen = Canvas.Pen();
    if (Left == Right || Top == Bottom) {
        // A ring one pixel thin is a single line, in the bottom-right colour.
        pen.SetColor(BottomRight);
        Canvas.MoveTo(Left, Top);
        Canvas.LineTo(Left == Right ? Left : Right + 1, Left == Right ? Bottom + 1 : Top);
        return;
    }
    pen.SetColor(TopLeft);
    Canvas.MoveTo(Left, Bottom - 1);
    Canvas.LineTo(Left, Top);
    Canvas.LineTo(Right, Top);
    pen.SetColor(BottomRight);
    Canvas.MoveTo(Right, Top);
    Canvas.LineTo(Right, Bottom);
    Canvas.LineTo(Left - 1, Bottom);
}
} // namespace

void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int32_t Left, int32_t Top, int32_t Right,
               int32_t Bottom, TColor ColorWhite, TColor ColorSilver, TColor ColorGray,
               TColor ColorBlack, TColor ColorOuter) {
    if (Style == frsNone)
        return;
    TPen saved;
    saved.Assign(Canvas.Pen());
    TPen& pen = Canvas.Pen();
    pen.SetWidth(1);
    pen.SetStyle(psSolid);
    pen.SetMode(pmCopy);
    const TPoint penPos = Canvas.PenPos();
    switch (Style) {
    case frsLowered:
        Ring(Canvas, Left, Top, Right, Bottom, ColorGray, ColorWhite);
        Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, ColorBlack, ColorSilver);
        break;
    case frsRaised:
        Ring(Canvas, Left, Top, Right, Bottom, ColorSilver, ColorBlack);
        Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, ColorWhite, ColorGray);
        break;
    case frsSingle:
        Ring(Canvas, Left, Top, Right, Bottom, ColorBlack, ColorBlack);
        break;
    case frsDouble:
        Ring(Canvas, Left, Top, Right, Bottom, ColorOuter, ColorOuter);
        Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, ColorBlack, ColorBlack);
        break;
    default:
        break;
    }
    Canvas.MoveTo(penPos.X, penPos.Y);
    pen.Assign(saved);
}

} // namespace orv
