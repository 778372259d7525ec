// TMatrix storage with checked indices.
#include "kits/num/Orv_matrix.h"

#include "kits/core/Orv_orvbase.h"

#include <algorithm>
#include <string>

namespace orv {

void TMatrix::Resize(int32_t Columns, int32_t Rows) {
    // Negative sizes are cut to 0; the overlapping top-left block is copied row by row and the new
    // cells are 0.
    Columns = std::max(Columns, 0);
    Rows = std::max(Rows, 0);
    std::vector<double> data(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), 0.0);
    const int32_t keepC = std::min(Columns, FColumns), keepR = std::min(Rows, FRows);
    for (int32_t r = 0; r < keepR; ++r)
        for (int32_t c = 0; c < keepC; ++c)
            data[static_cast<size_t>(r) * static_cast<size_t>(Columns) + static_cast<size_t>(c)] =
                FData[static_cast<size_t>(r) * static_cast<size_t>(FColumns) +
                      static_cast<size_t>(c)];
    // Swapping replaces the buffer, so references returned earlier by At no longer point into the
    // matrix.
    FData.swap(data);
    FColumns = Columns;
    FRows = Rows;
}

double& TMatrix::At(int32_t Column, int32_t Row) {
    // Indices are 1-based; outside the bounds an EORVError names the index and the size.
    if (Column < 1 || Column > FColumns || Row < 1 || Row > FRows)
        throw EORVError("TMatrix: index (" + std::to_string(Column) + ", " + std::to_string(Row) +
                        ") outside " + std::to_string(FColumns) + " x " + std::to_string(FRows));
    // Row-major: with 3 columns, At(2, 2) is element (2 - 1) * 3 + (2 - 1) = 4.
    return FData[static_cast<size_t>(Row - 1) * static_cast<size_t>(FColumns) +
                 static_cast<size_t>(Column - 1)];
}

void TMatrix::Fill(double Value) { std::fill(FData.begin(), FData.end(), Value); }

// Copies the size and the data vector, replacing the whole previous contents.
void TMatrix::Clone(const TMatrix& Source) {
    FColumns = Source.FColumns;
    FRows = Source.FRows;
    FData = Source.FData;
}

} // namespace orv
