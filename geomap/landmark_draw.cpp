// The geometry of the landmark symbols and the placement of their captions, pixel by pixel.
#include "geomap/Landmark.h"

#include "platform/sysutils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

namespace orv {

namespace {
// Degrees to radians as (d / 180) * pi. The other order, d * (pi / 180), differs in the last bit
// for some directions, which moves a point that lies on a half pixel.
double Radians(int32_t Degrees) {
    return Degrees / 180.0 * std::numbers::pi;
}

// Sizes and lengths beyond 2^29 pixels and positions beyond 2^28 lie far off any canvas. Clamping
// them keeps every coordinate below within int32 whatever a landmark file holds, and a symbol
// placed on the canvas still reaches across it as before.
constexpr int32_t kFarPosition = 1 << 28, kFarExtent = 1 << 29;

int32_t Saturated(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The point at distance R in direction A (radians, clockwise from up) from (X, Y).
TPoint PointAt(int32_t X, int32_t Y, double R, double A) {
    return {Round(R * std::sin(A) + X), Round(-R * std::cos(A) + Y)};
}

void SquareOutline(TCanvas& C, int32_t x, int32_t y, int32_t S) {
    C.MoveTo(x - S, y - S);
    C.LineTo(x - S, y + S);
    C.LineTo(x + S, y + S);
    C.LineTo(x + S, y - S);
    C.LineTo(x - S, y - S);
}

// True when drawing a pixel twice gives what drawing it once does: a thin solid pen whose mode
// does not look at the pixel under it.
bool OverdrawIsHarmless(const TPen& Pen) {
    const TPenMode mode = Pen.Mode();
    return Pen.Width() <= 1 && Pen.Style() == psSolid &&
           (mode == pmCopy || mode == pmNotCopy || mode == pmBlack || mode == pmWhite);
}

// The halo of the two crosses: the two strokes Lines(i, j, out) writes to out (from, to, from,
// to), for i = -1, 0, 1 and, inside, j = -1, 0, 1, each drawn as MoveTo and LineTo would. One
// canvas call, since these are most of the work of a map full of landmarks. Where overdraw is
// harmless and S >= 0, the strokes that lie on one line overlap one another, and Merged(out)
// writes each such line once as a single stroke (returning how many points it wrote): the same
// pixels for about half the work.
template <class F, class G> void DrawHalo(TCanvas& C, int32_t S, F&& Lines, G&& Merged) {
    std::array<TPoint, 36> ends;
    size_t count = ends.size();
    if (S >= 0 && OverdrawIsHarmless(C.Pen())) {
        count = Merged(ends.data());
    } else {
        TPoint* out = ends.data();
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j, out += 4)
                Lines(i, j, out);
    }
    C.Segments(std::span<const TPoint>(ends.data(), count));
}

// The offsets i of the halo strokes on one line: those with i + j = K (or i - j = K), j = -1..1.
int32_t FirstOffset(int32_t K) {
    return std::max(-1, K - 1);
}
int32_t LastOffset(int32_t K) {
    return std::min(1, K + 1);
}

void SolidBrush(TCanvas& C, TColor Color) {
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(Color);
}
} // namespace

void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t PosX, int32_t PosY,
                                TLandMarkElement Element, TColor ColorFG, TColor ColorBG,
                                int32_t Size, int32_t Direction, int32_t Length, bool Transparent) {
    TCanvas& c = Canvas;
    const int32_t x = std::clamp(PosX, -kFarPosition, kFarPosition);
    const int32_t y = std::clamp(PosY, -kFarPosition, kFarPosition);
    const int32_t S = std::clamp(Size, -kFarExtent, kFarExtent);
    const int32_t L = std::clamp(Length, -kFarExtent, kFarExtent);
    const double t = Radians(Direction);
    TPen& pen = c.Pen();
    switch (Element) {
    case lmPlus:
        if (!Transparent) {
            pen.SetColor(ColorBG);
            DrawHalo(
                c, S,
                [&](int32_t i, int32_t j, TPoint* out) {
                    out[0] = {x + i, y + j - S};
                    out[1] = {x + i, y + j + S + 1};
                    out[2] = {x + i - S, y + j};
                    out[3] = {x + i + S + 1, y + j};
                },
                [&](TPoint* out) {
                    // Three columns and three rows, each the union of its three strokes.
                    for (int32_t k = -1; k <= 1; ++k, out += 4) {
                        out[0] = {x + k, y - S - 1};
                        out[1] = {x + k, y + S + 2};
                        out[2] = {x - S - 1, y + k};
                        out[3] = {x + S + 2, y + k};
                    }
                    return size_t{12};
                });
        }
        pen.SetColor(ColorFG);
        c.MoveTo(x, y - S);
        c.LineTo(x, y + S + 1);
        c.MoveTo(x - S, y);
        c.LineTo(x + S + 1, y);
        break;
    case lmCross:
        if (!Transparent) {
            pen.SetColor(ColorBG);
            DrawHalo(
                c, S,
                [&](int32_t i, int32_t j, TPoint* out) {
                    out[0] = {x + S + i, y + j - S};
                    out[1] = {x - S + i - 1, y + j + S + 1};
                    out[2] = {x + i - S, y - S + j};
                    out[3] = {x + i + S + 1, y + S + j + 1};
                },
                [&](TPoint* out) {
                    // Five diagonals each way. Down-left strokes with i + j = k lie on one line,
                    // the one with the highest i starting furthest back; down-right strokes with
                    // i - j = k likewise, the one with the lowest i starting furthest back.
                    for (int32_t k = -2; k <= 2; ++k, out += 4) {
                        const int32_t lo = FirstOffset(k), hi = LastOffset(k);
                        out[0] = {x + S + hi, y + k - hi - S};
                        out[1] = {x - S + lo - 1, y + k - lo + S + 1};
                        out[2] = {x + lo - S, y - S + lo - k};
                        out[3] = {x + hi + S + 1, y + S + hi - k + 1};
                    }
                    return size_t{20};
                });
        }
        pen.SetColor(ColorFG);
        c.MoveTo(x - S, y - S);
        c.LineTo(x + S + 1, y + S + 1);
        c.MoveTo(x - S, y + S);
        c.LineTo(x + S + 1, y - S - 1);
        break;
    case lmSquare:
        if (Transparent) {
            pen.SetColor(ColorFG);
            SquareOutline(c, x, y, S);
        } else {
            pen.SetColor(ColorBG);
            SquareOutline(c, x, y, S);
            pen.SetColor(ColorFG);
            SolidBrush(c, ColorBG);
            c.Rectangle(x - S + 1, y - S + 1, x + S, y + S);
        }
        break;
    case lmCrossBox:
        if (Transparent) {
            pen.SetColor(ColorFG);
            SquareOutline(c, x, y, S);
            c.LineTo(x + S, y + S);
            c.MoveTo(x - S, y + S);
            c.LineTo(x + S, y - S);
        } else {
            pen.SetColor(ColorBG);
            SquareOutline(c, x, y, S);
            pen.SetColor(ColorFG);
            SolidBrush(c, ColorBG);
            c.Rectangle(x - S + 1, y - S + 1, x + S, y + S);
            c.MoveTo(x - S + 1, y + S - 1);
            c.LineTo(x + S, y - S);
            c.MoveTo(x + S - 1, y + S - 1);
            c.LineTo(x - S, y - S);
        }
        break;
    case lmTriangle: {
        const TPoint p1 = PointAt(x, y, S, t);
        const TPoint p2 = PointAt(x, y, S, t + 2.0943951023931953);
        const TPoint p3 = PointAt(x, y, S, t - 2.0943951023931953);
        pen.SetColor(ColorFG);
        SolidBrush(c, ColorBG);
        if (Transparent) {
            c.MoveTo(p1.X, p1.Y);
            c.LineTo(p2.X, p2.Y);
            c.LineTo(p3.X, p3.Y);
            c.LineTo(p1.X, p1.Y);
        } else {
            c.Polygon({p1, p2, p3});
        }
        break;
    }
    case lmCircle:
        pen.SetColor(ColorFG);
        SolidBrush(c, ColorBG);
        if (Transparent)
            c.Brush().SetStyle(bsClear);
        c.Ellipse(x - S, y - S, x + S, y + S);
        break;
    case lmSpade:
        pen.SetColor(ColorFG);
        SolidBrush(c, ColorBG);
        if (Transparent) {
            c.MoveTo(x, y - S);
            c.LineTo(x + S, y);
            c.LineTo(x, y + S);
            c.LineTo(x - S, y);
            c.LineTo(x, y - S);
        } else {
            c.Polygon({{x + S, y}, {x, y + S}, {x - S, y}, {x, y - S}});
        }
        break;
    case lmArrowFrom:
    case lmArrowTo: {
        pen.SetColor(ColorFG);
        SolidBrush(c, ColorBG);
        constexpr double barb = 0.3490658503988659; // 20 degrees
        const TPoint b1{Round(S * std::sin(t + barb)), Round(S * std::cos(t + barb))};
        const TPoint b2{Round(S * std::sin(t - barb)), Round(S * std::cos(t - barb))};
        const TPoint far = PointAt(x, y, L, t);
        if (Element == lmArrowFrom) {
            c.MoveTo(x, y);
            c.LineTo(far.X, far.Y);
            const TPoint e1{far.X - b1.X, far.Y + b1.Y}, e2{far.X - b2.X, far.Y + b2.Y};
            if (Transparent) {
                c.LineTo(e1.X, e1.Y);
                c.MoveTo(far.X, far.Y);
                c.LineTo(e2.X, e2.Y);
            } else {
                c.Polygon({far, e1, e2});
            }
        } else {
            c.MoveTo(far.X, far.Y);
            c.LineTo(x, y);
            const TPoint e1{x + b1.X, y - b1.Y}, e2{x + b2.X, y - b2.Y};
            if (Transparent) {
                c.LineTo(e1.X, e1.Y);
                c.MoveTo(x, y);
                c.LineTo(e2.X, e2.Y);
            } else {
                c.Polygon({{x, y}, e1, e2});
            }
        }
        break;
    }
    case lmUserDef:
        break;
    default: // a value outside the enumeration: a small plus of fixed size
        pen.SetColor(ColorFG);
        c.MoveTo(x - 4, y);
        c.LineTo(x + 5, y);
        c.MoveTo(x, y - 4);
        c.LineTo(x, y + 5);
        break;
    }
}

void DrawLandMarkCaption(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption) {
    TCanvas& c = Canvas;
    c.Brush().SetColor(Caption.BGColor);
    c.Font().SetColor(Caption.FGColor);
    c.Font().SetSize(Caption.Size);
    c.Font().SetStyle(Caption.FontStyles);
    c.Font().SetName(Caption.FontName);
    c.Brush().SetStyle(Caption.Transparent ? bsClear : bsSolid);
    if (Caption.Direction != 0) {
        // A rotated font is made from the font's logical description.
        TLogFont lf = c.Font().LogFont();
        // Tenths of a degree, a whole turn taken off in 64 bits so that any direction fits.
        const auto tenths = static_cast<int32_t>(int64_t{Caption.Direction} * 10 % 3600);
        lf.lfEscapement = tenths;
        lf.lfOrientation = tenths;
        lf.lfCharSet = 1;
        lf.lfOutPrecision = 0;
        lf.lfClipPrecision = 0;
        lf.lfQuality = 4;
        lf.lfPitchAndFamily = 0;
        c.Font().SetLogFont(lf);
    }
    const std::string s = Caption.Text.str();
    const int32_t w = c.TextWidth(s) / 2;
    const int32_t h = c.TextHeight(s) / 2;
    const double phi = Radians(Caption.Direction);
    const double sn = std::sin(phi), cs = std::cos(phi);
    // Horizontal share (how many half widths to the left) and vertical share (half heights up).
    int hw, vh;
    switch (Caption.HAlignment) {
    case taLeftJustify:
        hw = 0;
        break;
    case taRightJustify:
        hw = 2;
        break;
    case taCenter:
        hw = 1;
        break;
    default:
        return;
    }
    switch (Caption.VAlignment) {
    case vaTop:
        vh = 0;
        break;
    case vaMiddle:
        vh = 1;
        break;
    case vaBottom:
        vh = 2;
        break;
    default:
        return;
    }
    const double wx = static_cast<double>(hw) * w, hy = static_cast<double>(vh) * h;
    const int32_t ox = Round(-wx * cs - hy * sn);
    const int32_t oy = Round(wx * sn - hy * cs);
    c.TextOut(Saturated(int64_t{P.X} + Caption.dx + ox), Saturated(int64_t{P.Y} + Caption.dy + oy),
              s);
}

} // namespace orv
