// Numerics kit: TSLine, the straight segment between two points, and its clipping to a box.
#pragma once

namespace orv {

class TSLine {
public:
    void LineFrom2Points(double X1, double Y1, double X2, double Y2);

    // Clips the segment to the closed box Left..Right, Top..Bottom (either order of each pair).
    // True when part of the segment lies in the box (touching an edge counts); X1, Y1, X2, Y2 then
    // receive the end points of that part, in the direction of the segment. False leaves them
    // unchanged.
    bool ClipBox(double Left, double Top, double Right, double Bottom, double& X1, double& Y1,
                 double& X2, double& Y2) const;

private:
    double FX1 = 0, FY1 = 0, FX2 = 0, FY2 = 0;
};

} // namespace orv
