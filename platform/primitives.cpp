// Geometry of the primitives: the pixels of a thin line, the rows of an ellipse and the row spans
// of a polygon, in exact integer arithmetic wherever the coordinates allow, so that results do not
// depend on the target.
#include "platform/graphics_internal.h"

#include <algorithm>
#include <cmath>

namespace orv {

using detail::CeilDiv;
using detail::FloorDiv;

// Bresenham in closed form: along the major axis step k (0 <= k < n) moves by k, the minor axis by
// floor((2*k*m + n) / (2*n)) (the nearest pixel, halves away from the start). The visible range of
// k is solved for directly, so a line far outside the bitmap costs nothing.
bool ClipLineWalk(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int32_t Width, int32_t Height,
                  TLineWalk& Walk) {
    const int64_t dx = X1 - X0, dy = Y1 - Y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady; // number of pixels drawn
    if (n == 0)
        return false;
    const int64_t m = xMajor ? ady : adx;
    const int64_t majorStart = xMajor ? X0 : Y0, minorStart = xMajor ? Y0 : X0;
    const int32_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int32_t minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t majorLimit = xMajor ? Width : Height, minorLimit = xMajor ? Height : Width;

    // Major axis: 0 <= majorStart + majorDir*k < majorLimit.
    int64_t kLo = 0, kHi = n - 1;
    if (majorDir > 0) {
        kLo = std::max(kLo, -majorStart);
        kHi = std::min(kHi, majorLimit - 1 - majorStart);
    } else {
        kLo = std::max(kLo, majorStart - (majorLimit - 1));
        kHi = std::min(kHi, majorStart);
    }
    // Minor axis: offset(k) = floor((2km + n) / 2n) must lie in [lo, hi] (relative, along
    // minorDir).
    if (m > 0) {
        int64_t lo, hi;
        if (minorDir > 0) {
            lo = -minorStart;
            hi = minorLimit - 1 - minorStart;
        } else {
            lo = minorStart - (minorLimit - 1);
            hi = minorStart;
        }
        // offset(k) >= lo  <=>  2km + n >= 2n*lo  <=>  k >= (2n*lo - n) / 2m
        // offset(k) <= hi  <=>  2km + n < 2n*(hi+1)  <=>  k <= (2n*(hi+1) - n - 1) / 2m
        kLo = std::max(kLo, CeilDiv(2 * n * lo - n, 2 * m));
        kHi = std::min(kHi, FloorDiv(2 * n * (hi + 1) - n - 1, 2 * m));
    } else if (minorStart < 0 || minorStart >= minorLimit) {
        return false;
    }
    if (kLo > kHi)
        return false;
    // Offset and remainder of (2km + n) / 2n at kLo.
    const int64_t num0 = 2 * kLo * m + n;
    const int64_t offset = num0 / (2 * n);
    const int64_t major = majorStart + majorDir * kLo;
    const int64_t minor = minorStart + minorDir * offset;
    Walk.First = kLo;
    Walk.Last = kHi;
    Walk.X = xMajor ? major : minor;
    Walk.Y = xMajor ? minor : major;
    Walk.MajorX = xMajor ? majorDir : 0;
    Walk.MajorY = xMajor ? 0 : majorDir;
    Walk.MinorX = xMajor ? 0 : minorDir;
    Walk.MinorY = xMajor ? minorDir : 0;
    Walk.Rem = num0 % (2 * n);
    Walk.Inc = 2 * m;
    Walk.Wrap = 2 * n;
    return true;
}

// In doubled coordinates the box's centre is C = X1 + X2 - 1 and pixel x sits at u = 2x - C; with
// W = X2 - X1 and H = Y2 - Y1 the pixel is inside when u^2 H^2 + v^2 W^2 <= W^2 H^2. So the outer
// pixels of the box touch the ellipse's edge and the figure is symmetric in both axes.
bool EllipseRow(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, int64_t Y, int64_t& Left,
                int64_t& Right) {
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const int64_t w = X2 - X1, h = Y2 - Y1;
    if (w <= 0 || h <= 0 || Y < Y1 || Y >= Y2)
        return false;
    const int64_t cx = X1 + X2 - 1, cy = Y1 + Y2 - 1;
    const int64_t v = 2 * Y - cy;
    int64_t u;
    if (w < (int64_t(1) << 15) && h < (int64_t(1) << 15)) {
        // Largest u with u^2 h^2 <= w^2 (h^2 - v^2), exactly.
        const int64_t limit = w * w * (h * h - v * v);
        if (limit < 0)
            return false;
        u = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)) / static_cast<double>(h));
        while (u > 0 && u * u * h * h > limit)
            --u;
        while ((u + 1) * (u + 1) * h * h <= limit)
            ++u;
    } else {
        const double hd = static_cast<double>(h), vd = static_cast<double>(v);
        if (vd * vd > hd * hd)
            return false;
        u = static_cast<int64_t>(static_cast<double>(w) * std::sqrt(hd * hd - vd * vd) / hd);
    }
    // u must have the parity of cx; x = (u + cx) / 2.
    Left = CeilDiv(cx - u, 2);
    Right = FloorDiv(cx + u, 2);
    return Left <= Right;
}

namespace {
struct TEdge {
    int64_t X0, Y0, X1, Y1; // Y0 < Y1
};

// The first pixel centre at or right of the edge's crossing with row Y: ceil(X0 + (Y - Y0) * dx /
// dy).
int64_t CrossingCeil(const TEdge& E, int64_t Y) {
    const int64_t dy = E.Y1 - E.Y0, dx = E.X1 - E.X0, t = Y - E.Y0;
    const int64_t bound = int64_t(1) << 31;
    if (dx < bound && dx > -bound && t < bound)
        return E.X0 + CeilDiv(t * dx, dy);
    return E.X0 + static_cast<int64_t>(std::ceil(static_cast<long double>(t) * dx / dy));
}
} // namespace

void ForEachPolygonSpan(const std::vector<TPoint>& Points, int32_t Height,
                        const std::function<void(int32_t, int64_t, int64_t)>& Span) {
    const size_t n = Points.size();
    if (n < 3)
        return;
    std::vector<TEdge> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const TPoint a = Points[i], b = Points[(i + 1) % n];
        if (a.Y == b.Y)
            continue;
        if (a.Y < b.Y)
            edges.push_back({a.X, a.Y, b.X, b.Y});
        else
            edges.push_back({b.X, b.Y, a.X, a.Y});
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(),
              [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });
    int64_t top = std::max<int64_t>(edges.front().Y0, 0), bottom = 0;
    for (const TEdge& e : edges)
        bottom = std::max(bottom, e.Y1);
    bottom = std::min<int64_t>(bottom, Height);

    std::vector<const TEdge*> active;
    std::vector<int64_t> crossings;
    size_t next = 0;
    for (int64_t y = top; y < bottom; ++y) {
        // Rows Y0 .. Y1-1 of an edge cross it (top included, bottom excluded).
        while (next < edges.size() && edges[next].Y0 <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const TEdge* e) { return e->Y1 <= y; });
        crossings.clear();
        for (const TEdge* e : active)
            crossings.push_back(CrossingCeil(*e, y));
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            if (crossings[i] < crossings[i + 1])
                Span(static_cast<int32_t>(y), crossings[i], crossings[i + 1]);
    }
}

} // namespace orv
