// TMatrix, TVector and TSLine.
#include "kits/core/Orv_orvbase.h"
#include "kits/num/Orv_matrix.h"
#include "kits/num/Orv_sline.h"
#include "kits/num/Orv_vector.h"

#include <gtest/gtest.h>

using namespace orv;

// The matrix is addressed as (column, row), each counted from 1. Resize takes the column count
// first, so Resize(5, 2) gives five columns and two rows. Index 0 or any index past the size
// throws EORVError, on reads and on writes alike.
TEST(Matrix, IndexedColumnRowFromOne) {
    TMatrix m;
    m.Resize(5, 2);
    EXPECT_EQ(m.NrOfColumns(), 5);
    EXPECT_EQ(m.NrOfRows(), 2);
    m.SetVal(5, 1, 3.5);
    m.SetVal(1, 2, -1);
    EXPECT_EQ(m.GetVal(5, 1), 3.5);
    EXPECT_EQ(m.GetVal(1, 2), -1);
    EXPECT_EQ(m.GetVal(2, 2), 0);
    EXPECT_THROW(m.GetVal(6, 1), EORVError);
    EXPECT_THROW(m.SetVal(1, 0, 1), EORVError);
    // Growing from 2 to 3 rows keeps every existing cell, and each cell of the added row reads as
    // 0.
    m.Resize(5, 3); // keeps values, zeroes the new row
    EXPECT_EQ(m.GetVal(5, 1), 3.5);
    EXPECT_EQ(m.GetVal(5, 3), 0);
    TMatrix c;
    c.Clone(m);
    EXPECT_EQ(c.NrOfColumns(), 5);
    EXPECT_EQ(c.GetVal(1, 2), -1);
    // Filling the clone with 2 must leave m at 0. This only holds if Clone copied the cells rather
    // than sharing them with m.
    c.Fill(2);
    EXPECT_EQ(c.GetVal(3, 3), 2);
    EXPECT_EQ(m.GetVal(3, 3), 0); // a deep copy
}

TEST(Vector, IndexedFromOne) {
    TVector v;
    v.SetVecSize(3);
    v.SetVal(3, 7);
    EXPECT_EQ(v.GetVal(3), 7);
    EXPECT_EQ(v.GetVal(1), 0);
    EXPECT_THROW(v.GetVal(4), EORVError);
    EXPECT_THROW(v.SetVal(0, 1), EORVError);
}

TEST(SLine, ClipBox) {
    // Each case clips the line through two points to the box (0,0)-(100,100). "reversed" shows
    // that the clipped ends keep the order of the input points. "touching corner" shows that a
    // line meeting the box in a single point counts as visible, with both ends at (0,0). "missing
    // the corner" runs along x + y = -1, one unit outside that corner.
    const struct {
        const char* Name;
        double X1, Y1, X2, Y2;
        bool Visible;
        double CX1, CY1, CX2, CY2;
    } cases[] = {
        {"inside", 10, 10, 50, 60, true, 10, 10, 50, 60},
        {"outside", -10, -10, -5, 200, false, 0, 0, 0, 0},
        {"crossing", -50, 50, 150, 50, true, 0, 50, 100, 50},
        {"diagonal", -10, -10, 110, 110, true, 0, 0, 100, 100},
        {"reversed", 150, 50, -50, 50, true, 100, 50, 0, 50},
        {"touching corner", -10, 10, 10, -10, true, 0, 0, 0, 0},
        {"along the edge", 0, -20, 0, 120, true, 0, 0, 0, 100},
        {"missing the corner", -10, 9, 9, -10, false, 0, 0, 0, 0},
        {"point inside", 5, 5, 5, 5, true, 5, 5, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSLine line;
        line.LineFrom2Points(c.X1, c.Y1, c.X2, c.Y2);
        // The outputs start at -1 so that an invisible result can be checked for leaving them
        // unwritten.
        double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        ASSERT_EQ(line.ClipBox(0, 0, 100, 100, x1, y1, x2, y2), c.Visible);
        if (!c.Visible) {
            EXPECT_EQ(x1, -1);
            continue;
        }
        EXPECT_NEAR(x1, c.CX1, 1e-12);
        EXPECT_NEAR(y1, c.CY1, 1e-12);
        EXPECT_NEAR(x2, c.CX2, 1e-12);
        EXPECT_NEAR(y2, c.CY2, 1e-12);
    }
}
