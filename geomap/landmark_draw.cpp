// The geometry of the landmark symbols and the placement of their captions, pixel by pixel.
#include "geomap/Landmark.h"

#include "platform/sysutils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace orv {

namespace {
// Degrees to radians as (d / 180) * pi. The other order, d * (pi / 180), differs in the last bit
// for some directions, which moves a point that lies on a half pixel.
double Radians(int32_t Degrees) {
    return Degrees / 180.0 * std::numbers::pi;
}

// Symbol and caption coordinates are worked out in 64 bits and handed to the canvas saturated to
// its 32-bit range, so that a symbol of absurd size, shaft length or offset (read from a file, say)
// draws the part of its figure that lies on the canvas instead of overflowing.
int32_t Saturated(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

struct TPoint64 {
    int64_t X, Y;
};

// The canvas's pen moves and figures taking 64-bit coordinates.
class TSymbolCanvas {
public:
    explicit TSymbolCanvas(TCanvas& C) : FC(C) {}
    void MoveTo(int64_t X, int64_t Y) { FC.MoveTo(Saturated(X), Saturated(Y)); }
    void LineTo(int64_t X, int64_t Y) { FC.LineTo(Saturated(X), Saturated(Y)); }
    void MoveTo(TPoint64 P) { MoveTo(P.X, P.Y); }
    void LineTo(TPoint64 P) { LineTo(P.X, P.Y); }
    void Rectangle(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) {
        FC.Rectangle(Saturated(X1), Saturated(Y1), Saturated(X2), Saturated(Y2));
    }
    void Ellipse(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) {
        FC.Ellipse(Saturated(X1), Saturated(Y1), Saturated(X2), Saturated(Y2));
    }
    void Polygon(std::initializer_list<TPoint64> Points) {
        std::vector<TPoint> points;
        points.reserve(Points.size());
        for (const TPoint64& p : Points)
            points.push_back(Narrow(p));
        FC.Polygon(points);
    }
    // The halo of the two crosses: the two strokes Lines(i, j, out) writes to out (from, to,
    // from, to), for i = -1, 0, 1 and, inside, j = -1, 0, 1, each drawn as MoveTo and LineTo
    // would. One canvas call for all eighteen, since these are most of the work of a map full of
    // landmarks.
    template <class F> void Halo(F&& Lines) {
        std::array<TPoint, 36> ends;
        std::array<TPoint64, 4> strokes;
        for (int32_t i = -1, k = 0; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j) {
                Lines(i, j, strokes.data());
                for (const TPoint64& p : strokes)
                    ends[static_cast<size_t>(k++)] = Narrow(p);
            }
        FC.Segments(ends);
    }

private:
    static TPoint Narrow(TPoint64 P) { return {Saturated(P.X), Saturated(P.Y)}; }
    TCanvas& FC;
};

// The point at distance R in direction A (radians, clockwise from up) from (X, Y).
TPoint64 PointAt(int64_t X, int64_t Y, double R, double A) {
    return {RoundInt64(R * std::sin(A) + static_cast<double>(X)),
            RoundInt64(-R * std::cos(A) + static_cast<double>(Y))};
}

void SquareOutline(TSymbolCanvas& C, int64_t x, int64_t y, int64_t S) {
    C.MoveTo(x - S, y - S);
    C.LineTo(x - S, y + S);
    C.LineTo(x + S, y + S);
    C.LineTo(x + S, y - S);
    C.LineTo(x - S, y - S);
}

void SolidBrush(TCanvas& C, TColor Color) {
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(Color);
}
} // namespace

void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t PosX, int32_t PosY,
                                TLandMarkElement Element, TColor ColorFG, TColor ColorBG,
                                int32_t Size, int32_t Direction, int32_t Length, bool Transparent) {
    TSymbolCanvas c(Canvas);
    const int64_t x = PosX, y = PosY, S = Size, L = Length;
    const double t = Radians(Direction);
    TPen& pen = Canvas.Pen();
    switch (Element) {
    case lmPlus:
        if (!Transparent) {
            pen.SetColor(ColorBG);
            c.Halo([&](int32_t i, int32_t j, TPoint64* out) {
                out[0] = {x + i, y + j - S};
                out[1] = {x + i, y + j + S + 1};
                out[2] = {x + i - S, y + j};
                out[3] = {x + i + S + 1, y + j};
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
            c.Halo([&](int32_t i, int32_t j, TPoint64* out) {
                out[0] = {x + S + i, y + j - S};
                out[1] = {x - S + i - 1, y + j + S + 1};
                out[2] = {x + i - S, y - S + j};
                out[3] = {x + i + S + 1, y + S + j + 1};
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
            SolidBrush(Canvas, ColorBG);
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
            SolidBrush(Canvas, ColorBG);
            c.Rectangle(x - S + 1, y - S + 1, x + S, y + S);
            c.MoveTo(x - S + 1, y + S - 1);
            c.LineTo(x + S, y - S);
            c.MoveTo(x + S - 1, y + S - 1);
            c.LineTo(x - S, y - S);
        }
        break;
    case lmTriangle: {
        const TPoint64 p1 = PointAt(x, y, double(S), t);
        const TPoint64 p2 = PointAt(x, y, double(S), t + 2.0943951023931953);
        const TPoint64 p3 = PointAt(x, y, double(S), t - 2.0943951023931953);
        pen.SetColor(ColorFG);
        SolidBrush(Canvas, ColorBG);
        if (Transparent) {
            c.MoveTo(p1);
            c.LineTo(p2);
            c.LineTo(p3);
            c.LineTo(p1);
        } else {
            c.Polygon({p1, p2, p3});
        }
        break;
    }
    case lmCircle:
        pen.SetColor(ColorFG);
        SolidBrush(Canvas, ColorBG);
        if (Transparent)
            Canvas.Brush().SetStyle(bsClear);
        c.Ellipse(x - S, y - S, x + S, y + S);
        break;
    case lmSpade:
        pen.SetColor(ColorFG);
        SolidBrush(Canvas, ColorBG);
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
        SolidBrush(Canvas, ColorBG);
        constexpr double barb = 0.3490658503988659; // 20 degrees
        const double s = double(S);
        const TPoint64 b1{RoundInt64(s * std::sin(t + barb)), RoundInt64(s * std::cos(t + barb))};
        const TPoint64 b2{RoundInt64(s * std::sin(t - barb)), RoundInt64(s * std::cos(t - barb))};
        const TPoint64 far = PointAt(x, y, double(L), t);
        if (Element == lmArrowFrom) {
            c.MoveTo(x, y);
            c.LineTo(far);
            const TPoint64 e1{far.X - b1.X, far.Y + b1.Y}, e2{far.X - b2.X, far.Y + b2.Y};
            if (Transparent) {
                c.LineTo(e1);
                c.MoveTo(far);
                c.LineTo(e2);
            } else {
                c.Polygon({far, e1, e2});
            }
        } else {
            c.MoveTo(far);
            c.LineTo(x, y);
            const TPoint64 e1{x + b1.X, y - b1.Y}, e2{x + b2.X, y - b2.Y};
            if (Transparent) {
                c.LineTo(e1);
                c.MoveTo(x, y);
                c.LineTo(e2);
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
        lf.lfEscapement = Caption.Direction * 10;
        lf.lfOrientation = Caption.Direction * 10;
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
