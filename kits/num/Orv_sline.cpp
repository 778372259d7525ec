// Segment clipping (Liang-Barsky).
#include "kits/num/Orv_sline.h"

#include <algorithm>
#include <cmath>

namespace orv {

void TSLine::LineFrom2Points(double X1, double Y1, double X2, double Y2) {
    FX1 = X1;
    FY1 = Y1;
    FX2 = X2;
    FY2 = Y2;
}

bool TSLine::ClipBox(double Left, double Top, double Right, double Bottom, double& X1, double& Y1,
                     double& X2, double& Y2) const {
    // Normalising both pairs lets callers give the box corners in either order, because the edge
    // tests below assume Left <= Right and Top <= Bottom.
    if (Left > Right)
        std::swap(Left, Right);
    if (Top > Bottom)
        std::swap(Top, Bottom);
    const double dx = FX2 - FX1, dy = FY2 - FY1;
    double t0 = 0, t1 = 1;
    // Each edge: p * t <= q must hold for the part inside.
    const double p[4] = {-dx, dx, -dy, dy};
    // The segment is P(t) = P1 + t * (P2 - P1) for t in 0..1, and each pair describes one edge.
    // For example, the left edge needs FX1 + t * dx >= Left, which is -dx * t <= FX1 - Left.
    const double q[4] = {FX1 - Left, Right - FX1, FY1 - Top, Bottom - FY1};
    for (int i = 0; i < 4; ++i) {
        if (!(std::isfinite(p[i]) && std::isfinite(q[i])))
            return false;
        if (p[i] == 0) {
            if (q[i] < 0)
                return false; // parallel to this edge and outside it
            continue;
        }
        // This is where the segment crosses the edge's line. A negative p enters the inside there
        // and raises t0, while a positive p leaves and lowers t1. For the segment (0,0)-(10,0) in
        // x 2..5, t0 is 0.2 and t1 is 0.5.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // A parameter left at 0 or 1 keeps the exact stored end point, so ends already inside the box
    // get no rounding.
    X1 = t0 == 0 ? FX1 : FX1 + t0 * dx;
    Y1 = t0 == 0 ? FY1 : FY1 + t0 * dy;
    X2 = t1 == 1 ? FX2 : FX1 + t1 * dx;
    Y2 = t1 == 1 ? FY2 : FY1 + t1 * dy;
    return true;
}

} // namespace orv
