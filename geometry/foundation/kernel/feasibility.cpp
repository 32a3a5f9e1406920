// Whether linear equations have a non-negative solution, by exchanges in a Gauss-Jordan tableau.

#include <cmath>
#include <utility>

#include "geometry/foundation/kernel/matrix.h"

namespace {

// When nothing qualifies, the index is -1 and the value is the ceiling, so callers test the index
// first.
struct Choice {
    int index;
    double value;
};

/// Among the non-negative quantities, the first with the smallest value below the ceiling.
template <class ValueAt>
Choice smallestBelow(double ceiling, const NmIntArray& labels, ValueAt valueAt) {
    Choice best{-1, ceiling};
    for (int i = 0; i < labels.length(); ++i) {
        const bool nonNegative = labels[i] == NmMatrix::kVariable || labels[i] == NmMatrix::kSlack;
        // The strict comparison keeps the first of equal values. Rows and columns labelled as
        // equalities or redundant are passed over.
        if (nonNegative && valueAt(i) < best.value) best = {i, valueAt(i)};
    }
    return best;
}

}  // namespace

// Solves the pivot row for the column's quantity and substitutes that into the other rows. With x
// = 6 and pivot 2, the pivot row gets x = 3 and pivot entry 0.5; a row with x = 5 and entry 4 gets
// entry -2 and x = 5 - 2 * 6 = -7.
void NmMatrix::exchange(NmVector& x, NmIntArray& rowLabels, NmIntArray& colLabels, int pivotRow,
                        int pivotCol) {
    std::swap(rowLabels[pivotRow], colLabels[pivotCol]);
    const double pivot = value(pivotRow, pivotCol);
    for (int j = 0; j < m_cols; ++j) at(pivotRow, j) /= pivot;
    at(pivotRow, pivotCol) = 1 / pivot;

    for (int i = 0; i < m_rows; ++i) {
        if (i == pivotRow) continue;
        const double factor = value(i, pivotCol);
        for (int j = 0; j < m_cols; ++j) at(i, j) -= value(pivotRow, j) * factor;
        at(i, pivotCol) = factor / -pivot;
        x[i] += value(i, pivotCol) * x[pivotRow];
    }
    // Comes last, since the updates of the other rows use the undivided value.
    x[pivotRow] /= pivot;
}

bool NmMatrix::eliminateEqualities(NmVector& x, NmIntArray& rowLabels, NmIntArray& colLabels,
                                   double tolerance) {
    for (int i = 0; i < m_rows; ++i) {
        if (rowLabels[i] != kEquality) continue;
        const Choice largest =
            smallestBelow(0, colLabels, [&](int j) { return -std::abs(value(i, j)); });
        // The exchange moves the equality label to the column, which is then not chosen again, so
        // its quantity stays at zero.
        if (largest.index >= 0 && -largest.value >= tolerance) {
            exchange(x, rowLabels, colLabels, i, largest.index);
        } else if (x[i] == 0 || std::abs(x[i]) < tolerance) {
            rowLabels[i] = kRedundant;
        } else {
            return false;
        }
    }
    return true;
}

bool NmMatrix::isFeasible(NmVector& x, NmIntArray& rowLabels, NmIntArray& colLabels,
                          double tolerance) {
    if (!eliminateEqualities(x, rowLabels, colLabels, tolerance)) return false;
    // Without a ratio test the exchanges can cycle, so their number is limited.
    for (int remaining = 2 * m_rows * m_cols; remaining > 0; --remaining) {
        const Choice deficit = smallestBelow(1, rowLabels, [&](int i) { return x[i]; });
        if (deficit.index < 0 || deficit.value > -tolerance) return true;
        const Choice raiser =
            smallestBelow(1, colLabels, [&](int j) { return value(deficit.index, j); });
        // With no negative coefficient in the row, raising a column's quantity from zero cannot
        // lift the deficit, so there is no solution.
        if (raiser.index < 0 || raiser.value > -tolerance) return false;
        exchange(x, rowLabels, colLabels, deficit.index, raiser.index);
    }
    return false;
}

bool nmIsNonNegativeCombination(const KxGeList<NmVector>& columns, const NmVector& target,
                                int boundedCount, double tolerance) {
    const int equations = target.length();
    NmMatrix tableau(equations + boundedCount, static_cast<int>(columns.size()));
    NmVector values(tableau.rows(), 1.0);
    NmIntArray rowLabels(tableau.rows(), NmMatrix::kSlack);
    NmIntArray colLabels(tableau.cols(), NmMatrix::kVariable);
    for (int i = 0; i < equations; ++i) {
        for (int j = 0; j < tableau.cols(); ++j) tableau.at(i, j) = columns[j][i];
        values[i] = target[i];
        rowLabels[i] = NmMatrix::kEquality;
    }
    // This row's slack is 1 less coefficient j. With columns (1, 0) and (0, 1), target (2, 3) and
    // one bounded coefficient, elimination leaves the slack at 1 - 2 = -1 and no column to raise
    // it, so the answer is false.
    for (int j = 0; j < boundedCount; ++j) tableau.at(equations + j, j) = 1;
    return tableau.isFeasible(values, rowLabels, colLabels, tolerance);
}
