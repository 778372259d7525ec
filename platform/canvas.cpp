// TPen, TBrush, TFont state and the canvas's vector primitives: pen moves, rectangles, ellipses,
// polygons, fills and pixel access. Text is in text.cpp, copies in stretch.cpp.
//
// Sections: pen, brush and font | pen patterns and wide strokes | TCanvas primitives.
#include "platform/graphics_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Pen, brush and font
// ---------------------------------------------------------------------------------------------

void TPen::Assign(const TPersistent& Source) {
    // A TPen source, or one derived from it, is copied whole. Any other source goes to
    // TPersistent::Assign, which calls Source.AssignTo, and that throws EConvertError unless the
    // source class overrides it.
    if (const auto* pen = dynamic_cast<const TPen*>(&Source)) {
        *this = *pen;
        return;
    }
    TPersistent::Assign(Source);
}

void TBrush::Assign(const TPersistent& Source) {
    if (const auto* brush = dynamic_cast<const TBrush*>(&Source)) {
        *this = *brush;
        return;
    }
    TPersistent::Assign(Source);
}

void TFont::Assign(const TPersistent& Source) {
    if (const auto* font = dynamic_cast<const TFont*>(&Source)) {
        *this = *font;
        return;
    }
    TPersistent::Assign(Source);
}

namespace {
// a * b / c rounded to the nearest, halves away from zero (the desktop's MulDiv).
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // The product is taken in 64 bits so that a * b cannot overflow; for example MulDiv(-11, 72,
    // 96) has p = -792.
    const int64_t p = static_cast<int64_t>(a) * b;
    // For a positive c, adding c to twice the magnitude before dividing by 2c rounds halves away
    // from zero: (1584 + 96) / 192 = 8, so -8.25 becomes -8.
    const int64_t q = (2 * (p < 0 ? -p : p) + c) / (2 * c);
    return static_cast<int32_t>(p < 0 ? -q : q);
}
} // namespace

void TFont::SetName(const std::string& Value) {
    FName = Value;
    // Changing the face, height or style drops any rotation set through SetLogFont, so an
    // escapement lasts only until the next such setter.
    FEscapement = 0;
}

int32_t TFont::Size() const {
    // Height is kept negative, in pixels at 96 per inch; Size converts it to points and flips the
    // sign, so a height of -11 gives 8.
    return -MulDiv(FHeight, 72, 96);
}

void TFont::SetSize(int32_t Value) {
    // The reverse conversion: SetSize(8) gives 768 / 72 = 10.67, rounded to 11, so the height
    // becomes -11.
    SetHeight(-MulDiv(Value, 96, 72));
}

void TFont::SetHeight(int32_t Value) {
    FHeight = Value;
    FEscapement = 0;
}

void TFont::SetStyle(TFontStyles Value) {
    FStyle = Value & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    FEscapement = 0;
}

TLogFont TFont::LogFont() const {
    TLogFont lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = FEscapement;
    lf.lfOrientation = FEscapement;
    // Bold maps to weight 700 and anything else to 400; SetLogFont reads weights of 600 and above
    // back as bold, so a round trip keeps the style.
    lf.lfWeight = (FStyle & fsBold) ? 700 : 400;
    lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
    lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
    lf.lfFaceName = FName;
    return lf;
}

void TFont::SetLogFont(const TLogFont& Value) {
    FName = Value.lfFaceName;
    // A zero height is replaced by -11, which Size reports as 8 points; lfOrientation is not read,
    // and LogFont writes it equal to the escapement.
    FHeight = Value.lfHeight != 0 ? Value.lfHeight : -11;
    FStyle = static_cast<TFontStyles>(
        (Value.lfWeight >= 600 ? fsBold : 0) | (Value.lfItalic ? fsItalic : 0) |
        (Value.lfUnderline ? fsUnderline : 0) | (Value.lfStrikeOut ? fsStrikeOut : 0));
    // The remainder keeps the sign of lfEscapement, so 3700 becomes 100 while -900 stays -900.
    FEscapement = Value.lfEscapement % 3600;
}

// ---------------------------------------------------------------------------------------------
// Pen patterns and wide strokes
// ---------------------------------------------------------------------------------------------

namespace {

// Dash patterns of the styled pens (on, off, on, off, ...) in pixels.
struct TDashPattern {
    std::array<uint8_t, 6> Runs;
    int Count;
    // The sum of the used runs: 18 + 6 = 24 for psDash and 3 + 3 = 6 for psDot. Only the first
    // Count entries of Runs are used.
    int Period;
};
// DashOn indexes this table by the pen style itself, so the entries must stay in the order of
// TPenStyle's values.
constexpr std::array<TDashPattern, 5> DashPatterns = {{
    {{1}, 1, 1},                 // psSolid
    {{18, 6}, 2, 24},            // psDash
    {{3, 3}, 2, 6},              // psDot
    {{9, 6, 3, 6}, 4, 24},       // psDashDot
    {{9, 3, 3, 3, 3, 3}, 6, 24}, // psDashDotDot
}};

bool DashOn(TPenStyle Style, int64_t Phase) {
    if (Style < psDash || Style > psDashDotDot)
        return true;
    const TDashPattern& pattern = DashPatterns[Style];
    // For psDashDot, phase 38 leaves 14, which is past the 9-pixel dash and lands in the gap, so
    // the pixel is off; phase 40 leaves 16, which lands in the 3-pixel dot, so it is on.
    int64_t position = Phase % pattern.Period;
    for (int i = 0; i < pattern.Count; ++i) {
        if (position < pattern.Runs[static_cast<size_t>(i)])
            return i % 2 == 0;
        position -= pattern.Runs[static_cast<size_t>(i)];
    }
    return true;
}

// Coordinates this far out are clipped in floating point before the exact line walk.
constexpr int64_t FarLimit = int64_t(1) << 29;

// Clips a segment with an end beyond +-FarLimit to that square (Liang-Barsky); false when nothing
// remains.
bool ClipFarSegment(int64_t& X0, int64_t& Y0, int64_t& X1, int64_t& Y1) {
    const double x0 = static_cast<double>(X0), y0 = static_cast<double>(Y0);
    const double dx = static_cast<double>(X1 - X0), dy = static_cast<double>(Y1 - Y0);
    double t0 = 0, t1 = 1;
    const double lim = static_cast<double>(FarLimit);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + lim, lim - x0, y0 + lim, lim - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge lies entirely on one side of it; if that side is outside,
        // nothing is left.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across that edge, which raises the start t0; a
        // positive p means it leaves, which lowers the end t1.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    X1 = std::llround(x0 + t1 * dx);
    Y1 = std::llround(y0 + t1 * dy);
    X0 = std::llround(x0 + t0 * dx);
    Y0 = std::llround(y0 + t0 * dy);
    return true;
}

// Clips the segment to the square +-FarLimit; false when nothing remains.
inline bool ClipFar(int64_t& X0, int64_t& Y0, int64_t& X1, int64_t& Y1) {
    // Shifting by FarLimit and comparing as unsigned tests -FarLimit <= v <= FarLimit in a single
    // comparison, because a value below -FarLimit wraps to a huge unsigned number.
    auto near = [](int64_t v) { return static_cast<uint64_t>(v + FarLimit) <= 2 * FarLimit; };
    return (near(X0) && near(Y0) && near(X1) && near(Y1)) || ClipFarSegment(X0, Y0, X1, Y1);
}

// A stroke of a pen wider than one pixel: the pixel centres within Width/2 of the segment (a
// capsule with round ends), each written once.
// Calls Span(y, x0, x1) for rows 0..Height-1.
template <class F>
void WideStroke(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int32_t Width, int32_t Height,
                F&& Span) {
    if (!ClipFar(X0, Y0, X1, Y1))
        return;
    // As an example, take Width 3, which gives r = 1.5, and a segment from (0, 0) to (10, 0).
    const double r = Width / 2.0;
    const double ax = static_cast<double>(X0), ay = static_cast<double>(Y0);
    const double bx = static_cast<double>(X1), by = static_cast<double>(Y1);
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    // Rows run from ceil(min y - r) to floor(max y + r), cut to the bitmap; for the example that
    // is rows -1 to 1, of which rows 0 and 1 are kept.
    const int64_t top = std::max<int64_t>(static_cast<int64_t>(std::ceil(std::min(ay, by) - r)), 0);
    const int64_t bottom =
        std::min<int64_t>(static_cast<int64_t>(std::floor(std::max(ay, by) + r)), Height - 1);
    for (int64_t y = top; y <= bottom; ++y) {
        const double yd = static_cast<double>(y);
        // Each row of a capsule is a single interval because the capsule is convex, so the union
        // of the two end disks and the body can be kept as one min and one max.
        double left = INFINITY, right = -INFINITY;
        auto disk = [&](double cx, double cy) {
            // h is the squared half chord of the disk in this row; in the example, row 1 gives
            // 2.25 - 1 = 1.25, so the disks reach from -1.118 to 11.118.
            const double h = r * r - (yd - cy) * (yd - cy);
            if (h >= 0) {
                left = std::min(left, cx - std::sqrt(h));
                right = std::max(right, cx + std::sqrt(h));
            }
        };
        disk(ax, ay);
        disk(bx, by);
        // A zero-length segment has no body, so only the disk around its point is drawn.
        if (len > 0) {
            // 0 <= (x-ax)dx + (y-ay)dy <= len2 and |(x-ax)dy - (y-ay)dx| <= r len.
            double lo = -INFINITY, hi = INFINITY;
            // Narrows [lo, hi] to the x with min <= coef * x + constant <= max. When coef is 0 the
            // test does not depend on x, and if it fails, lo is set to infinity, which empties the
            // interval.
            auto bound = [&](double coef, double constant, double min, double max) {
                if (coef == 0) {
                    if (constant < min || constant > max)
                        lo = INFINITY;
                    return;
                }
                double a = (min - constant) / coef, b = (max - constant) / coef;
                if (a > b)
                    std::swap(a, b);
                lo = std::max(lo, a);
                hi = std::min(hi, b);
            };
            // The projection onto the segment, rearranged as x * dx + constant; in the example
            // this keeps x within [0, 10].
            bound(dx, -ax * dx + (yd - ay) * dy, 0, len2);
            // The distance from the line, times len. In row 1 of the example the constant is -10,
            // which lies inside [-15, 15], so the body spans the row; in row 2 it is -20, which is
            // outside.
            bound(dy, -ax * dy - (yd - ay) * dx, -r * len, r * len);
            if (lo <= hi) {
                left = std::min(left, lo);
                right = std::max(right, hi);
            }
        }
        // Pixel centres within [left, right] are passed as the half-open interval [ceil(left),
        // floor(right) + 1); row 1 of the example yields [-1, 12).
        if (left <= right)
            Span(static_cast<int32_t>(y), static_cast<int64_t>(std::ceil(left)),
                 static_cast<int64_t>(std::floor(right)) + 1);
    }
}

// Row intervals [x0, x1) for rows Top..Bottom-1, for figures whose pen and fill must not overlap.
class TRowSpans {
public:
    TRowSpans(int32_t Top, int32_t Bottom)
        : FTop(Top), FRows(static_cast<size_t>(std::max(Bottom - Top, 0))) {}
    void Add(int64_t Y, int64_t X0, int64_t X1) {
        const int64_t row = Y - FTop;
        if (row >= 0 && row < static_cast<int64_t>(FRows.size()) && X0 < X1)
            FRows[static_cast<size_t>(row)].push_back({X0, X1});
    }
    // Sorts and merges the intervals of every row.
    void Normalize() {
        for (auto& row : FRows) {
            std::sort(row.begin(), row.end());
            size_t out = 0;
            for (const auto& span : row) {
                // Touching intervals merge too: [0, 3) and [3, 5) become [0, 5).
                if (out > 0 && span.first <= row[out - 1].second)
                    row[out - 1].second = std::max(row[out - 1].second, span.second);
                else
                    row[out++] = span;
            }
            row.resize(out);
        }
    }
    // Y must lie in Top() to Bottom() - 1.
    const std::vector<std::pair<int64_t, int64_t>>& Row(int32_t Y) const {
        return FRows[static_cast<size_t>(Y - FTop)];
    }
    int32_t Top() const { return FTop; }
    int32_t Bottom() const { return FTop + static_cast<int32_t>(FRows.size()); }

private:
    int32_t FTop;
    std::vector<std::vector<std::pair<int64_t, int64_t>>> FRows;
};

// Draws the spans of Fill less those of Pen (both normalised) with Op.
void DrawDifference(TRaster& Raster, const TRowSpans& Fill, const TRowSpans& Pen,
                    const TPixelOp& Op) {
    // Pen.Row(y) is read for each of Fill's rows, so Pen must cover at least those rows; Polygon
    // builds both with the same bounds.
    for (int32_t y = Fill.Top(); y < Fill.Bottom(); ++y) {
        const auto& holes = Pen.Row(y);
        size_t h = 0;
        for (auto [x0, x1] : Fill.Row(y)) {
            // Both lists are sorted, so h only moves forward across the fill spans of a row.
            while (h < holes.size() && holes[h].second <= x0)
                ++h;
            int64_t x = x0;
            // Fill [0, 10) with holes [2, 4) and [6, 8) paints [0, 2) and [4, 6) here, then [8,
            // 10) after the loop.
            for (size_t k = h; k < holes.size() && holes[k].first < x1; ++k) {
                Raster.HSpan(y, x, std::min(holes[k].first, x1), Op);
                x = std::max(x, holes[k].second);
            }
            Raster.HSpan(y, x, x1, Op);
        }
    }
}

void DrawSpans(TRaster& Raster, const TRowSpans& Spans, const TPixelOp& Op) {
    for (int32_t y = Spans.Top(); y < Spans.Bottom(); ++y)
        for (auto [x0, x1] : Spans.Row(y))
            Raster.HSpan(y, x0, x1, Op);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCanvas primitives
// ---------------------------------------------------------------------------------------------

TCanvas::TCanvas(TBitmap& Bitmap) : FBitmap(Bitmap) {}

TStretchMode TCanvas::SetStretchBltMode(TStretchMode Value) {
    const TStretchMode previous = FStretchMode;
    FStretchMode = Value;
    return previous;
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
    FPenPos = Point(X, Y);
    FDashPhase = 0;
}

namespace {
// What a pen stroke needs of the pen and the brush, worked out once per drawing call.
struct TStrokePen {
    // The gap op combines the brush colour with the pen's mode, not with a mode of its own.
    TStrokePen(const TPen& Pen, const TBrush& Brush)
        : Style(Pen.Style()), Width(Pen.Width()),
          Op(TPixelOp::Make(Pen.Mode(), ColorToPixel(Pen.Color()))) {
        // The gaps of a dashed pen are painted only over a solid brush; otherwise they leave the
        // bitmap as it was.
        if (Styled() && Brush.Style() == bsSolid)
            GapOp = TPixelOp::Make(Pen.Mode(), ColorToPixel(Brush.Color()));
    }
    bool Styled() const { return Style >= psDash && Style <= psDashDotDot; }
    TPenStyle Style;
    int32_t Width;
    TPixelOp Op;
    std::optional<TPixelOp> GapOp; // the gaps of a styled pen over a solid brush
};

// The strokes of wide and of styled pens, kept out of line so that the solid path stays lean.
[[gnu::noinline]] void WideOrStyledStroke(TRaster& Raster, const TStrokePen& Pen, int64_t X0,
                                          int64_t Y0, int64_t X1, int64_t Y1, int64_t Phase) {
    // A wide pen is always drawn solid, whatever its style, and Phase is not used.
    if (Pen.Width > 1) {
        WideStroke(X0, Y0, X1, Y1, Pen.Width, Raster.Height(),
                   [&](int32_t y, int64_t x0, int64_t x1) { Raster.HSpan(y, x0, x1, Pen.Op); });
        return;
    }
    // A thin dashed pen is clipped and then walked pixel by pixel; Phase + k chooses dash or gap
    // for each pixel.
    if (!ClipFar(X0, Y0, X1, Y1))
        return;
    ForEachLinePixel(X0, Y0, X1, Y1, Raster.Width(), Raster.Height(),
                     [&](int32_t x, int32_t y, int64_t k) {
                         if (DashOn(Pen.Style, Phase + k))
                             Raster.Pixel(x, y, Pen.Op);
                         else if (Pen.GapOp)
                             Raster.Pixel(x, y, *Pen.GapOp);
                     });
}

// One pen stroke from (X0, Y0) to (X1, Y1), end point excluded, its dash pattern starting at
// Phase; returns the steps walked.
int64_t Stroke(TRaster& Raster, const TStrokePen& Pen, int64_t X0, int64_t Y0, int64_t X1,
               int64_t Y1, int64_t Phase) {
    // The step count is the larger of the two extents, for example 5 from (0, 0) to (5, 3). It is
    // returned even for a clear pen, so the dash phase still advances.
    const int64_t steps = std::max(std::abs(X1 - X0), std::abs(Y1 - Y0));
    if (Pen.Style == psClear)
        return steps;
    if (Pen.Width > 1 || Pen.Styled())
        WideOrStyledStroke(Raster, Pen, X0, Y0, X1, Y1, Phase);
    else if (steps != 0 && ClipFar(X0, Y0, X1, Y1)) // thin solid lines, most of what maps draw
        Raster.SolidLine(X0, Y0, X1, Y1, Pen.Op);
    return steps;
}
} // namespace

void TCanvas::LineTo(int32_t X, int32_t Y) {
    TRaster raster(FBitmap);
    // The end point is left undrawn, so the next LineTo starts on it without drawing it twice.
    // Reducing the phase modulo 24 is exact because every dash period divides 24.
    FDashPhase =
        static_cast<int32_t>((FDashPhase + Stroke(raster, TStrokePen(FPen, FBrush), FPenPos.X,
                                                  FPenPos.Y, X, Y, FDashPhase)) %
                             24);
    FPenPos = Point(X, Y);
}

void TCanvas::Segments(std::span<const TPoint> Points) {
    TRaster raster(FBitmap);
    const TStrokePen pen(FPen, FBrush);
    // Points are taken in pairs, and each stroke starts its own dash pattern; an odd last point is
    // ignored.
    for (size_t i = 1; i < Points.size(); i += 2)
        Stroke(raster, pen, Points[i - 1].X, Points[i - 1].Y, Points[i].X, Points[i].Y, 0);
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    if (Points.empty())
        return;
    TRaster raster(FBitmap);
    const TStrokePen pen(FPen, FBrush);
    // The phase runs on across the vertices, so the dashes continue round the corners.
    int64_t phase = 0;
    for (size_t i = 1; i < Points.size(); ++i)
        phase +=
            Stroke(raster, pen, Points[i - 1].X, Points[i - 1].Y, Points[i].X, Points[i].Y, phase);
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // The box is half open: the right column and the bottom row lie outside it, and the brush op
    // below uses the pen's mode.
    int64_t left = std::min(X1, X2), right = std::max(X1, X2);
    int64_t top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
    if (left == right || top == bottom)
        return;
    TRaster raster(FBitmap);
    const TPixelOp brushOp = TPixelOp::Make(FPen.Mode(), ColorToPixel(FBrush.Color()));
    const bool fill = FBrush.Style() != bsClear;
    if (FPen.Style() == psClear) {
        if (fill)
            for (int64_t y = std::max<int64_t>(top, 0);
                 y < std::min<int64_t>(bottom, raster.Height()); ++y)
                raster.HSpan(static_cast<int32_t>(y), left, right, brushOp);
        return;
    }
    const int64_t w = std::max(FPen.Width(), 1);
    if (w == 1) {
        // Four strokes, each excluding its end: every outline pixel is written once.
        int64_t phase = 0;
        // A box one pixel wide or tall is drawn as a single stroke; for right - left == 1 the
        // stroke runs from (left, top) to (left, bottom), and leaving out the end gives exactly
        // the rows top to bottom - 1.
        if (right - left == 1 || bottom - top == 1) {
            Stroke(raster, TStrokePen(FPen, FBrush), left, top, right - left == 1 ? left : right,
                   right - left == 1 ? bottom : top, 0);
            return;
        }
        // The inclusive corners go clockwise from the top left and close at the start; the phase
        // carries the dashes round the outline.
        const int64_t xs[5] = {left, right - 1, right - 1, left, left};
        const int64_t ys[5] = {top, top, bottom - 1, bottom - 1, top};
        const TStrokePen pen(FPen, FBrush);
        for (int i = 0; i < 4; ++i)
            phase += Stroke(raster, pen, xs[i], ys[i], xs[i + 1], ys[i + 1], phase);
    } else {
        // A wide pen: bands of w pixels inside the box.
        const TPixelOp penOp = TPixelOp::Make(FPen.Mode(), ColorToPixel(FPen.Color()));
        // The inner box is clamped so that it never turns inside out: top 0, bottom 5 and w 3 give
        // innerTop 3 and innerBottom 3, so every row is pen and nothing is filled.
        const int64_t innerTop = std::min(top + w, bottom),
                      innerBottom = std::max(bottom - w, innerTop);
        const int64_t innerLeft = std::min(left + w, right),
                      innerRight = std::max(right - w, innerLeft);
        for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(bottom, raster.Height());
             ++y) {
            const int32_t row = static_cast<int32_t>(y);
            if (y < innerTop || y >= innerBottom) {
                raster.HSpan(row, left, right, penOp);
            } else {
                raster.HSpan(row, left, innerLeft, penOp);
                raster.HSpan(row, innerRight, right, penOp);
            }
        }
        if (fill)
            for (int64_t y = std::max<int64_t>(innerTop, 0);
                 y < std::min<int64_t>(innerBottom, raster.Height()); ++y)
                raster.HSpan(static_cast<int32_t>(y), innerLeft, innerRight, brushOp);
        return;
    }
    // With a thin pen the fill is inset by one pixel and needs more than two pixels each way; a 3
    // x 3 box fills only its centre pixel.
    if (fill && right - left > 2 && bottom - top > 2)
        for (int64_t y = std::max<int64_t>(top + 1, 0);
             y < std::min<int64_t>(bottom - 1, raster.Height()); ++y)
            raster.HSpan(static_cast<int32_t>(y), left + 1, right - 1, brushOp);
}

// The outline is the set of the ellipse's pixels less its erosion by the pen width (a pixel is
// interior when the pixels Width away in all four directions are inside), so it is one pixel wide
// and 8-connected for a thin pen.
void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // The extents from EllipseRow are treated as inclusive here, hence the right + 1 in each span.
    // With no pen, w is 0 and the interior is the whole row.
    TRaster raster(FBitmap);
    const int64_t top = std::max<int64_t>(std::min(Y1, Y2), 0);
    const int64_t bottom = std::min<int64_t>(std::max(Y1, Y2), raster.Height());
    const bool pen = FPen.Style() != psClear, fill = FBrush.Style() != bsClear;
    const TPixelOp penOp = TPixelOp::Make(FPen.Mode(), ColorToPixel(FPen.Color()));
    const TPixelOp brushOp = TPixelOp::Make(FPen.Mode(), ColorToPixel(FBrush.Color()));
    const int64_t w = pen ? std::max(FPen.Width(), 1) : 0;
    for (int64_t y = top; y < bottom; ++y) {
        int64_t left, right;
        if (!EllipseRow(X1, Y1, X2, Y2, y, left, right))
            continue;
        const int32_t row = static_cast<int32_t>(y);
        // Interior: shrink by w and intersect with the rows w above and below.
        int64_t inLeft = left + w, inRight = right - w;
        int64_t l, r;
        // If a row w away lies outside the ellipse, setting inLeft to right + 1 empties the
        // interior, so this whole row becomes outline.
        for (int64_t other : {y - w, y + w}) {
            if (w > 0 && EllipseRow(X1, Y1, X2, Y2, other, l, r)) {
                inLeft = std::max(inLeft, l);
                inRight = std::min(inRight, r);
            } else if (w > 0) {
                inLeft = right + 1;
            }
        }
        if (inLeft > inRight) {
            if (pen)
                raster.HSpan(row, left, right + 1, penOp);
            continue;
        }
        // The pen bands are [left, inLeft) and (inRight, right], and the fill takes what lies
        // between them.
        if (pen) {
            raster.HSpan(row, left, inLeft, penOp);
            raster.HSpan(row, inRight + 1, right + 1, penOp);
        }
        if (fill)
            raster.HSpan(row, inLeft, inRight + 1, brushOp);
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    if (Points.size() < 2)
        return;
    TRaster raster(FBitmap);
    const bool fill = FBrush.Style() != bsClear;
    // Rows the figure can touch: the points' extent, widened by a wide pen, inside the bitmap.
    int64_t top = Points[0].Y, bottom = Points[0].Y;
    for (const TPoint& p : Points) {
        top = std::min<int64_t>(top, p.Y);
        bottom = std::max<int64_t>(bottom, p.Y);
    }
    // reach covers the rows a wide stroke adds beyond the points: Width 5 gives 3, while
    // WideStroke reaches at most floor(y + 2.5) = y + 2.
    const int64_t reach = FPen.Width() / 2 + 1;
    const auto rowTop = static_cast<int32_t>(std::clamp<int64_t>(top - reach, 0, raster.Height()));
    // The + 1 keeps the bottom point's own row inside the range, because rowBottom is exclusive.
    const auto rowBottom =
        static_cast<int32_t>(std::clamp<int64_t>(bottom + reach + 1, 0, raster.Height()));
    TRowSpans penSpans(rowTop, rowBottom), fillSpans(rowTop, rowBottom);
    if (FPen.Style() != psClear) {
        // Dashes apply only to thin pens, as in Stroke.
        const bool styled =
            FPen.Width() <= 1 && FPen.Style() >= psDash && FPen.Style() <= psDashDotDot;
        int64_t phase = 0;
        for (size_t i = 0; i < Points.size(); ++i) {
            // The modulo closes the outline with an edge from the last point back to the first.
            const TPoint a = Points[i], b = Points[(i + 1) % Points.size()];
            int64_t x0 = a.X, y0 = a.Y, x1 = b.X, y1 = b.Y;
            const int64_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            if (FPen.Width() > 1)
                WideStroke(x0, y0, x1, y1, FPen.Width(), raster.Height(),
                           [&](int32_t y, int64_t sx0, int64_t sx1) { penSpans.Add(y, sx0, sx1); });
            else if (ClipFar(x0, y0, x1, y1))
                ForEachLinePixel(x0, y0, x1, y1, raster.Width(), raster.Height(),
                                 [&](int32_t x, int32_t y, int64_t k) {
                                     // When the figure is filled, gap pixels go to the fill spans
                                     // and take the brush colour; otherwise they are left
                                     // untouched.
                                     if (!styled || DashOn(FPen.Style(), phase + k))
                                         penSpans.Add(y, x, x + 1);
                                     else if (fill)
                                         fillSpans.Add(y, x, x + 1);
                                 });
            phase += steps;
        }
        penSpans.Normalize();
    }
    if (fill)
        ForEachPolygonSpan(Points, raster.Height(), [&](int32_t y, int64_t x0, int64_t x1) {
            fillSpans.Add(y, std::max<int64_t>(x0, 0), std::min<int64_t>(x1, raster.Width()));
        });
    fillSpans.Normalize();
    // The merged pen spans are drawn first and then the fill less the pen, so each pixel of the
    // figure is written by one op only, and once.
    DrawSpans(raster, penSpans, TPixelOp::Make(FPen.Mode(), ColorToPixel(FPen.Color())));
    DrawDifference(raster, fillSpans, penSpans,
                   TPixelOp::Make(FPen.Mode(), ColorToPixel(FBrush.Color())));
}

void TCanvas::FillRect(const TRect& R) {
    // The brush colour is always copied, whatever the pen mode, over the half-open rectangle, with
    // the rows cut to the bitmap.
    if (FBrush.Style() == bsClear)
        return;
    TRaster raster(FBitmap);
    const TPixelOp op = TPixelOp::Make(pmCopy, ColorToPixel(FBrush.Color()));
    for (int64_t y = std::max(R.Top, 0); y < std::min(R.Bottom, raster.Height()); ++y)
        raster.HSpan(static_cast<int32_t>(y), R.Left, R.Right, op);
}

void TCanvas::FrameRect(const TRect& R) {
    // Draws a one-pixel frame in the brush colour just inside R, whatever the brush style.
    if (R.Right <= R.Left || R.Bottom <= R.Top)
        return;
    TRaster raster(FBitmap);
    const TPixelOp op = TPixelOp::Make(pmCopy, ColorToPixel(FBrush.Color()));
    for (int64_t y = std::max(R.Top, 0); y < std::min(R.Bottom, raster.Height()); ++y) {
        const int32_t row = static_cast<int32_t>(y);
        if (y == R.Top || y == R.Bottom - 1) {
            raster.HSpan(row, R.Left, R.Right, op);
        } else {
            raster.Pixel(R.Left, y, op);
            raster.Pixel(static_cast<int64_t>(R.Right) - 1, y, op);
        }
    }
}

TColor TCanvas::Pixels(int32_t X, int32_t Y) const {
    // Reads outside the bitmap return 0xFFFFFFFF instead of failing.
    if (X < 0 || Y < 0 || X >= FBitmap.Width() || Y >= FBitmap.Height())
        return 0xFFFFFFFF;
    return PixelToColor(FBitmap.ScanLine(Y)[X]);
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value) {
    if (X < 0 || Y < 0 || X >= FBitmap.Width() || Y >= FBitmap.Height())
        return;
    FBitmap.ScanLine(Y)[X] = FBitmap.StoredValue(ColorToPixel(Value));
}

} // namespace orv
