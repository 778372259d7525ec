// Least squares through a singular value decomposition (Golub-Reinsch): Householder reduction to
// bidiagonal form, accumulation of the right-hand and then the left-hand transformations, and
// diagonalisation by implicit-shift QR sweeps.
//
// Each of the four phases reports one step per column through the base kit's ProcStat and
// MathFeedBackProc, and stops with a failure as soon as AbortMathProc is set. A singular value that
// has not converged when its 30th sweep begins makes the decomposition report failure (that sweep
// and the remaining values are still done). Singular values are not sorted.
#include "geomap/Svd.h"

#include "kits/core/Orv_orvbase.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// One progress step; false when the computation is to stop.
bool ProgressStep() {
    ProcStat += 1;
    if (MathFeedBackProc)
        MathFeedBackProc(ProcStat);
    return !AbortMathProc;
}

// Returns the magnitude of A with the sign of B, where a zero B counts as positive: SignOf(3, 0)
// is 3 and SignOf(3, -0.5) is -3.
double SignOf(double A, double B) {
    return B >= 0 ? std::fabs(A) : -std::fabs(A);
}

// Row-major m x n matrix.
struct TDense {
    int Rows, Cols;
    std::vector<double> V;
    // Element (r, c) is at r * Cols + c, so with Cols 3 the element (1, 2) is V[5]; there is no
    // bounds check, so callers must keep r and c inside the matrix.
    double& operator()(int r, int c) { return V[static_cast<size_t>(r) * Cols + c]; }
};

// A (m x n, m >= n) is replaced by U; w receives the singular values, v the matrix V (n x n).
bool Decompose(TDense& a, std::vector<double>& w, TDense& v) {
    const int m = a.Rows, n = a.Cols;
    // rv1 holds the superdiagonal of the bidiagonal form: rv1[i] lies above w[i], and rv1[0] stays
    // 0.
    std::vector<double> rv1(static_cast<size_t>(n), 0.0);
    // g carries the last Householder value from one column to the next, where it becomes rv1[i] =
    // scale * g; anorm, the largest |w| + |rv1|, is the tolerance base for phase 4.
    double g = 0, scale = 0, anorm = 0;
    bool converged = true;
    // l is declared outside the loops because phase 4 reads the l its search loop stopped at.
    int l = 0;

    // Phase 1: Householder reduction to bidiagonal form.
    for (int i = 0; i < n; ++i) {
        if (!ProgressStep())
            return false;
        l = i + 1;
        rv1[i] = scale * g;
        g = scale = 0;
        double s = 0;
        if (i < m) {
            // The column is scaled by the sum of its magnitudes before squaring, to keep s from
            // overflowing or underflowing; a zero scale means the column is already zero from the
            // diagonal down, and no reflection is made.
            for (int k = i; k < m; ++k)
                scale += std::fabs(a(k, i));
            if (scale != 0) {
                for (int k = i; k < m; ++k) {
                    a(k, i) /= scale;
                    s += a(k, i) * a(k, i);
                }
                double f = a(i, i);
                // g takes the sign opposite to f, so f - g adds magnitudes and does not cancel;
                // for example f = 3 and s = 25 give g = -5, a(i,i) = 8 and h = -40.
                g = -SignOf(std::sqrt(s), f);
                const double h = f * g - s;
                a(i, i) = f - g;
                // Each later column gets the reflection: the column's dot product with the
                // Householder vector, divided by h, times that vector is added to it.
                for (int j = l; j < n; ++j) {
                    s = 0;
                    for (int k = i; k < m; ++k)
                        s += a(k, i) * a(k, j);
                    f = s / h;
                    for (int k = i; k < m; ++k)
                        a(k, j) += f * a(k, i);
                }
                // Undoing the scale leaves the Householder vector in column i of a, where phase 3
                // reads it back.
                for (int k = i; k < m; ++k)
                    a(k, i) *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0;
        // The second reflection works on row i to the right of the diagonal and produces the
        // superdiagonal; the last column is skipped because nothing lies to its right.
        if (i < m && i != n - 1) {
            for (int k = l; k < n; ++k)
                scale += std::fabs(a(i, k));
            if (scale != 0) {
                for (int k = l; k < n; ++k) {
                    a(i, k) /= scale;
                    s += a(i, k) * a(i, k);
                }
                const double f = a(i, l);
                g = -SignOf(std::sqrt(s), f);
                const double h = f * g - s;
                a(i, l) = f - g;
                // rv1 holds the row vector divided by h only for the loop below; each entry is
                // overwritten as scale * g in a later iteration.
                for (int k = l; k < n; ++k)
                    rv1[k] = a(i, k) / h;
                for (int j = l; j < m; ++j) {
                    s = 0;
                    for (int k = l; k < n; ++k)
                        s += a(j, k) * a(i, k);
                    for (int k = l; k < n; ++k)
                        a(j, k) += s * rv1[k];
                }
                for (int k = l; k < n; ++k)
                    a(i, k) *= scale;
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }

    // Phase 2: accumulation of the right-hand transformations.
    for (int i = n - 1; i >= 0; --i) {
        if (!ProgressStep())
            return false;
        // The last row has no right-hand reflector, so its column of V stays a unit vector.
        if (i < n - 1) {
            // g is the superdiagonal element set in the previous (higher) iteration; a zero g
            // means no reflector was made for this row.
            if (g != 0) {
                for (int j = l; j < n; ++j) // double division avoids a possible underflow
                    v(j, i) = (a(i, j) / a(i, l)) / g;
                for (int j = l; j < n; ++j) {
                    double s = 0;
                    for (int k = l; k < n; ++k)
                        s += a(i, k) * v(k, j);
                    for (int k = l; k < n; ++k)
                        v(k, j) += s * v(k, i);
                }
            }
            // Clears row and column i past the diagonal, so the part of V built so far is the
            // identity plus the accumulated block.
            for (int j = l; j < n; ++j)
                v(i, j) = v(j, i) = 0;
        }
        v(i, i) = 1;
        g = rv1[i];
        l = i;
    }

    // Phase 3: accumulation of the left-hand transformations.
    for (int i = std::min(m, n) - 1; i >= 0; --i) {
        if (!ProgressStep())
            return false;
        l = i + 1;
        g = w[i];
        for (int j = l; j < n; ++j)
            a(i, j) = 0;
        // g is w[i]; a zero singular value makes column i of U the unit vector e_i once the +1
        // below is added.
        if (g != 0) {
            g = 1 / g;
            for (int j = l; j < n; ++j) {
                double s = 0;
                for (int k = l; k < m; ++k)
                    s += a(k, i) * a(k, j);
                const double f = (s / a(i, i)) * g;
                for (int k = i; k < m; ++k)
                    a(k, j) += f * a(k, i);
            }
            for (int j = i; j < m; ++j)
                a(j, i) *= g;
        } else {
            for (int j = i; j < m; ++j)
                a(j, i) = 0;
        }
        // Adds the identity part of the reflector I - u u^T / h on the diagonal.
        a(i, i) += 1;
    }

    // Phase 4: diagonalisation of the bidiagonal form.
    for (int k = n - 1; k >= 0; --k) {
        if (!ProgressStep())
            return false;
        for (int its = 1; its <= 30; ++its) {
            bool split = true;
            int nm = 0;
            // Searches downward for a split: a negligible rv1[l] makes l..k a separate block, and
            // a negligible w[nm] calls for cancelling rv1[l] first; x + anorm == anorm means x is
            // below anorm's rounding, as with 1e-14 against 1e3.
            for (l = k; l >= 0; --l) {
                nm = l - 1;
                // Because rv1[0] is 0, the search stops at l = 0 before w[-1] would be read.
                if (std::fabs(rv1[l]) + anorm == anorm) { // rv1[0] is always 0
                    split = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm)
                    break;
            }
            // Givens rotations move the nonzero rv1 entries from l to k into w, rotating columns
            // nm and i of U.
            if (split) { // cancel rv1[l] when w[nm] is negligible
                double c = 0, s = 1;
                for (int i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm)
                        break;
                    g = w[i];
                    // hypot forms sqrt(f² + g²) without overflowing for large f or g.
                    double h = std::hypot(f, g);
                    w[i] = h;
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    for (int j = 0; j < m; ++j) {
                        const double y = a(j, nm), z = a(j, i);
                        a(j, nm) = y * c + z * s;
                        a(j, i) = z * c - y * s;
                    }
                }
            }
            double z = w[k];
            // l == k means rv1[k] is negligible, so w[k] is final.
            if (l == k) { // converged; make the singular value non-negative
                if (z < 0) {
                    w[k] = -z;
                    for (int j = 0; j < n; ++j)
                        v(j, k) = -v(j, k);
                }
                break;
            }
            if (its == 30)
                converged = false;
            // The shift comes from the trailing 2×2 block made of w[nm], w[k], rv1[nm] and rv1[k].
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            double h = rv1[k];
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = std::hypot(f, 1.0);
            // SignOf(g, f) gives g the sign of f, so f + SignOf(g, f) does not cancel.
            f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
            double c = 1, s = 1;
            // Chases the bulge down the block: each j rotates columns j and i of V on the right
            // and of U on the left.
            for (int j = l; j <= nm; ++j) { // the next QR transformation
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = std::hypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int jj = 0; jj < n; ++jj) {
                    const double xv = v(jj, j), zv = v(jj, i);
                    v(jj, j) = xv * c + zv * s;
                    v(jj, i) = zv * c - xv * s;
                }
                z = std::hypot(f, h);
                w[j] = z;
                // When z is 0, c and s keep their previous values, and the rotation stays defined.
                if (z != 0) {
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 0; jj < m; ++jj) {
                    const double ya = a(jj, j), za = a(jj, i);
                    a(jj, j) = ya * c + za * s;
                    a(jj, i) = za * c - ya * s;
                }
            }
            // After the sweep the block's first superdiagonal entry is 0, and rv1[k] and w[k] take
            // the values left by the last rotation.
            rv1[l] = 0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return converged;
}

} // namespace

namespace {
// Reads each element with GetVal(col + 1, r + 1), the same 1-based argument order FromDense writes
// with, so a round trip puts each value back where it came from.
TDense ToDense(const TMatrix& A) {
    const int n = A.NrOfRows(), m = A.NrOfColumns();
    TDense d{n, m, std::vector<double>(static_cast<size_t>(n) * m)};
    for (int r = 0; r < n; ++r)
        for (int col = 0; col < m; ++col)
            d(r, col) = A.GetVal(col + 1, r + 1);
    return d;
}
void FromDense(TDense& D, TMatrix& A) {
    // Resize takes columns first, matching the SetVal(col + 1, r + 1) order below.
    A.Resize(D.Cols, D.Rows);
    for (int r = 0; r < D.Rows; ++r)
        for (int col = 0; col < D.Cols; ++col)
            A.SetVal(col + 1, r + 1, D(r, col));
}
} // namespace

bool SingularValueDecomp(TMatrix& A, std::vector<double>& W, TMatrix& V) {
    const int n = A.NrOfRows(), m = A.NrOfColumns();
    // At least one column and no fewer rows than columns are needed; otherwise A, W and V are left
    // untouched.
    if (m < 1 || n < m)
        return false;
    TDense u = ToDense(A);
    TDense v{m, m, std::vector<double>(static_cast<size_t>(m) * m, 0.0)};
    W.assign(static_cast<size_t>(m), 0.0);
    const bool ok = Decompose(u, W, v);
    // A receives U even when Decompose fails; after an abort it holds the partly transformed
    // matrix.
    FromDense(u, A);
    FromDense(v, V);
    return ok;
}

bool SvdLeastSquares(TMatrix& A, const std::vector<double>& y, std::vector<double>& c) {
    const int n = A.NrOfRows(), m = A.NrOfColumns();
    // y needs one value per row of A.
    if (m < 1 || n < m || static_cast<int>(y.size()) != n)
        return false;
    TDense u = ToDense(A);
    TDense v{m, m, std::vector<double>(static_cast<size_t>(m) * m, 0.0)};
    std::vector<double> w(static_cast<size_t>(m), 0.0);
    const bool ok = Decompose(u, w, v);
    FromDense(u, A);
    // On failure c is left untouched, while A already holds U.
    if (!ok)
        return false;

    double wmax = 0;
    for (double wi : w)
        wmax = std::max(wmax, wi);
    // Singular values below 1e-14 of the largest count as zero, so their directions drop out of
    // the solution; with wmax = 2 the threshold is 2e-14, and an all-zero w gives an all-zero c.
    const double threshold = 1e-14 * wmax;
    for (double& wi : w)
        if (wi < threshold)
            wi = 0;

    // Back substitution: t = diag(1/w) U^T y for the non-zero w, then c = V t.
    std::vector<double> t(static_cast<size_t>(m), 0.0);
    for (int j = 0; j < m; ++j) {
        if (w[j] == 0)
            continue;
        double s = 0;
        for (int i = 0; i < n; ++i)
            s += u(i, j) * y[static_cast<size_t>(i)];
        t[j] = s / w[j];
    }
    c.assign(static_cast<size_t>(m), 0.0);
    for (int j = 0; j < m; ++j) {
        double s = 0;
        for (int k = 0; k < m; ++k)
            s += v(j, k) * t[k];
        c[j] = s;
    }
    return true;
}

} // namespace orv
