/*
 * Solves linear systems by factoring a square matrix in place into a lower factor and an upper one
 * with unit diagonal, then substituting forward and back. Systems that are not square are first
 * reduced to square ones. Row swaps recorded while factoring are replayed in the same order on the
 * right-hand side. Where a singular system must still get an answer, eigenvectors take over,
 * starting from a copy because the failed factorisation has already altered the matrix.
 */
#include <algorithm>
#include <cmath>

#include "geometry/foundation/kernel/matrix.h"

namespace {

constexpr int kNoPivot = -1;

/// Reduces a system that is not square to its normal equations, which `solveSquare` solves.
template <class Solver>
bool solveRectangular(const NmMatrix& matrix, NmVector& b, Solver solveSquare) {
    const NmMatrix transposed = nmTranspose(matrix);
    const bool underdetermined = matrix.rows() < matrix.cols();
    NmMatrix gram = underdetermined ? matrix * transposed : transposed * matrix;
    // For the single equation x + y = 2 the product is 2 and the inner solution 1, which the
    // transposed row turns into (1, 1), the shortest solution.
    NmVector solution = underdetermined ? b : transposed * b;
    if (!solveSquare(gram, solution)) return false;
    b = underdetermined ? transposed * solution : solution;
    return true;
}

}  // namespace

// Forms one column of the factors, and answers the row that should be its pivot.
int NmMatrix::reduceColumn(int col) {
    // The columns to the left must be finished and their rows swapped. Rows (2, 4) and (4, 2) swap
    // to (4, 2) and (2, 4); the second column then becomes 2 / 4 = 0.5 and 4 - 2 * 0.5 = 3.
    int pivotRow = col;
    double largest = 0;
    for (int i = 0; i < m_rows; ++i) {
        double sum = value(i, col);
        for (int k = 0; k < std::min(i, col); ++k) sum -= value(i, k) * value(k, col);
        at(i, col) = i < col ? sum / value(i, i) : sum;
        if (i >= col && std::abs(sum) > largest) {
            largest = std::abs(sum);
            pivotRow = i;
        }
    }
    return pivotRow;
}

void NmMatrix::swapRows(int first, int second) {
    for (int j = 0; j < m_cols; ++j) std::swap(at(first, j), at(second, j));
}

bool NmMatrix::luDecompose(NmIntArray& pivots) {
    if (m_rows != m_cols) return false;
    for (int i = 0; i < m_rows; ++i) {
        if (row(i).maxAbs() <= kNmTolerance) return false;
    }
    pivots.setLength(m_rows);
    for (int col = 0; col < m_cols; ++col) {
        pivots[col] = reduceColumn(col);
        // Whole rows move, so finished factors and columns still to come keep the same row order.
        swapRows(col, pivots[col]);
    }
    return true;
}

bool NmMatrix::luFactor(NmIntArray& pivots, double tolerance) {
    if (m_rows != m_cols || m_rows == 0) return false;
    pivots = NmIntArray(m_rows, kNoPivot);
    for (int col = 0; col < m_cols; ++col) {
        const int pivotRow = reduceColumn(col);
        // Negated so that a pivot that is not a number fails too.
        if (!(std::abs(value(pivotRow, col)) >= tolerance)) return false;
        pivots[col] = pivotRow;
        swapRows(col, pivotRow);
    }
    return true;
}

void NmMatrix::luSolve(const NmIntArray& pivots, NmVector& b) const {
    if (m_rows != m_cols) return;
    for (int i = 0; i < m_rows; ++i) {
        std::swap(b[i], b[pivots[i]]);
        for (int k = 0; k < i; ++k) b[i] -= value(i, k) * b[k];
        b[i] /= value(i, i);
    }
    // The upper factor's unit diagonal is not stored, so nothing is divided here.
    for (int i = m_rows - 2; i >= 0; --i) {
        for (int k = i + 1; k < m_rows; ++k) b[i] -= value(i, k) * b[k];
    }
}

bool NmMatrix::solveNormal(NmVector& b, double tolerance) {
    if (m_rows == 0 || m_cols == 0 || b.length() != m_rows) return false;
    if (m_rows != m_cols) {
        return solveRectangular(*this, b, [=](NmMatrix& gram, NmVector& side) {
            return gram.solveNormal(side, tolerance);
        });
    }
    NmIntArray pivots;
    if (!luFactor(pivots, tolerance)) return false;
    luSolve(pivots, b);
    return true;
}

void NmMatrix::solve(NmVector& b, double tolerance) {
    if (b.length() != m_rows) return;
    if (m_rows != m_cols) {
        solveRectangular(*this, b, [=](NmMatrix& gram, NmVector& side) {
            gram.solve(side, tolerance);
            return true;
        });
        return;
    }
    const NmMatrix original = *this;
    // After a failure b is still the right-hand side, because substitution starts only once the
    // factorisation is complete.
    if (solveNormal(b, tolerance)) return;

    // Singular: sum over the directions in which the system says anything.
    const NmVector side = nmTransposeTimes(original, b);
    *this = nmTranspose(original) * original;
    NmVector eigenvalues;
    symmetricEigen(eigenvalues);
    b.setAll(0);
    for (int i = 0; i < m_cols; ++i) {
        // For rows (1, 1) and (1, 1) with b = (2, 2), eigenvalue 4 contributes (1, 1), while
        // eigenvalue 0 is skipped instead of divided by.
        if (eigenvalues[i] > tolerance)
            b += nmScaleVector(side.dot(column(i)) / eigenvalues[i], column(i));
    }
}
