#pragma once

#include "geometry/foundation/kernel/vector.h"

/// A dense row-major matrix of reals, with the kernel's linear solvers. These work in place.
class NmMatrix {
public:
    /// What a row or column of a feasibility tableau stands for.
    enum Label { kEquality = 0, kSlack = 1, kRedundant = 2, kVariable = 3 };

    NmMatrix() = default;
    explicit NmMatrix(int order) : NmMatrix(order, order) {}
    NmMatrix(int rows, int cols) { setSize(rows, cols); }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    /// All elements are 0 afterwards.
    void setSize(int rows, int cols);
    double value(int row, int col) const { return m_values[offset(row, col)]; }
    double& at(int row, int col) { return m_values[offset(row, col)]; }
    NmVector row(int index) const { return NmVector(m_cols, m_values.data() + offset(index, 0)); }
    NmVector column(int index) const;
    /// Does nothing for a column that is not there or a vector of another length.
    void setColumn(int index, const NmVector& values);
    /// Adds v times its transpose.
    void addOuterProduct(const NmVector& v);

    NmVector operator*(const NmVector& v) const;
    NmMatrix operator*(const NmMatrix& right) const;

    /// Crout factorisation with row pivoting. False, and untouched, when the matrix is not square
    /// or a row is negligible. The pivots themselves are not tested.
    bool luDecompose(NmIntArray& pivots);
    void luBackSubstitute(NmVector& b, const NmIntArray& pivots) const { luSolve(pivots, b); }
    /// The same factorisation, but false, and partly done, at a pivot below the tolerance.
    bool luFactor(NmIntArray& pivots, double tolerance);
    void luSolve(const NmIntArray& pivots, NmVector& b) const;
    /// Replaces b by the solution of A x = b: the least-squares one when there are more rows than
    /// columns, the shortest when there are fewer. A square matrix is consumed.
    bool solveNormal(NmVector& b, double tolerance);
    /// The same, and a singular system gets its shortest least-squares solution.
    void solve(NmVector& b, double tolerance);

    /// The columns of a symmetric matrix become its unit eigenvectors, in no particular order.
    /// False when the iteration limit was reached.
    bool symmetricEigen(NmVector& eigenvalues);
    /// Becomes the orthogonal map to tridiagonal form; offDiagonal[i] joins i - 1 and i.
    void tridiagonalize(NmVector& diagonal, NmVector& offDiagonal);
    bool tridiagonalQl(NmVector& diagonal, NmVector offDiagonal);

    /// Whether the tableau has a solution with no negative variable or slack. The quantity of row
    /// i is x[i] less the row's combination of the columns' quantities.
    bool isFeasible(NmVector& x, NmIntArray& rowLabels, NmIntArray& colLabels, double tolerance);
    bool eliminateEqualities(NmVector& x, NmIntArray& rowLabels, NmIntArray& colLabels,
                             double tolerance);
    void exchange(NmVector& x, NmIntArray& rowLabels, NmIntArray& colLabels, int pivotRow,
                  int pivotCol);

private:
    std::size_t offset(int row, int col) const {
        return static_cast<std::size_t>(row) * m_cols + col;
    }
    int reduceColumn(int col);
    void swapRows(int first, int second);

    int m_rows = 0;
    int m_cols = 0;
    KxGeList<double> m_values;
};

NmMatrix nmTranspose(const NmMatrix& matrix);
NmVector nmTransposeTimes(const NmMatrix& matrix, const NmVector& v);

/// Whether the target is a combination of the columns with no negative coefficient, and with the
/// first `boundedCount` coefficients at most 1.
bool nmIsNonNegativeCombination(const KxGeList<NmVector>& columns, const NmVector& target,
                                int boundedCount, double tolerance);
