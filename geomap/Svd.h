// The least-squares solver of the calibration fits (internal to the map unit, not installed).
#pragma once

#include "kits/num/Orv_matrix.h"

#include <vector>

namespace orv {

// Least squares by singular value decomposition: solves A c ~ y for c. A has n rows and m columns
// (n >= m) and is overwritten by U. Singular values below 1e-14 of the largest are zeroed, which
// gives the minimum-norm solution of a rank-deficient system. False when the decomposition failed
// (no convergence within 30 sweeps, or stopped through AbortMathProc) or n < m.
bool SvdLeastSquares(TMatrix& A, const std::vector<double>& y, std::vector<double>& c);

// The decomposition alone: A (n x m, n >= m) becomes U; W the m singular values (unsorted, not
// negative) and V the m x m matrix with A = U diag(W) V^T. Exposed for tests.
bool SingularValueDecomp(TMatrix& A, std::vector<double>& W, TMatrix& V);

} // namespace orv
