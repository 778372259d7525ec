// Numerics kit: TMatrix, a dense matrix of doubles indexed (column, row) from 1.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// Indices outside 1..NrOfColumns() and 1..NrOfRows() raise EORVError naming them, so a wrong
// index never reads or writes outside the matrix.
class TMatrix {
public:
    TMatrix() = default;
    TMatrix(int32_t Columns, int32_t Rows) { Resize(Columns, Rows); }

    // New size; values at indices inside both sizes are kept, new elements are 0. Negative sizes
    // count as 0.
    void Resize(int32_t Columns, int32_t Rows);
    int32_t NrOfColumns() const { return FColumns; }
    int32_t NrOfRows() const { return FRows; }

    void SetVal(int32_t Column, int32_t Row, double Value) { At(Column, Row) = Value; }
    double GetVal(int32_t Column, int32_t Row) const {
        return const_cast<TMatrix*>(this)->At(Column, Row);
    }
    // Sets every element.
    void Fill(double Value);
    // Copies size and values of Source.
    void Clone(const TMatrix& Source);

private:
    double& At(int32_t Column, int32_t Row);
    int32_t FColumns = 0;
    int32_t FRows = 0;
    std::vector<double> FData; // row-major
};

} // namespace orv
