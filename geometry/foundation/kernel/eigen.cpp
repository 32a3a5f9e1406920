// Eigenvectors of a symmetric matrix: Householder reflections make it tridiagonal, and plane
// rotations with an implicit shift then make it diagonal.

#include <cmath>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/matrix.h"

namespace {

/// The map I - u u' / h, which acts on the leading coordinates only.
struct Reflection {
    NmVector normal;
    double halfLengthSqrd;

    void applyToRows(NmMatrix& matrix) const {
        for (int i = 0; i < matrix.rows(); ++i) {
            const double amount = normal.dot(matrix.row(i)) / halfLengthSqrd;
            for (int k = 0; k < normal.length(); ++k) matrix.at(i, k) -= amount * normal[k];
        }
    }
};

/// The reflection that turns the vector onto the last axis.
Reflection reflectionOntoLastAxis(NmVector v) {
    double& last = v[v.length() - 1];
    const double lengthSqrd = v.dot(v);
    // The image gets the sign opposite to the last element's, so that nothing cancels.
    const double image = last >= 0 ? -std::sqrt(lengthSqrd) : std::sqrt(lengthSqrd);
    const double halfLengthSqrd = lengthSqrd - last * image;
    last -= image;
    return {v, halfLengthSqrd};
}

/// A tridiagonal matrix on its way to diagonal form; coupling[i] joins i and i + 1.
struct Tridiagonal {
    NmVector& diagonal;
    NmVector& coupling;
    NmMatrix& axes;

    /// The last index of the block that starts at `first` and has no negligible coupling.
    int blockEnd(int first) const {
        for (int i = first; i + 1 < diagonal.length(); ++i) {
            const double size = std::abs(diagonal[i]) + std::abs(diagonal[i + 1]);
            if (std::abs(coupling[i]) + size == size) return i;
        }
        return diagonal.length() - 1;
    }

    /// The last diagonal element less the nearer eigenvalue of the block's leading corner.
    double shiftedEnd(int first, int last) const {
        const double ratio = (diagonal[first + 1] - diagonal[first]) / (2 * coupling[first]);
        const double root = ratio >= 0 ? std::hypot(ratio, 1.0) : -std::hypot(ratio, 1.0);
        return diagonal[last] - diagonal[first] + coupling[first] / (ratio + root);
    }

    void rotateAxes(int index, double sine, double cosine) {
        const NmVector left = axes.column(index);
        const NmVector right = axes.column(index + 1);
        axes.setColumn(index, nmScaleVector(cosine, left) - nmScaleVector(sine, right));
        axes.setColumn(index + 1, nmScaleVector(sine, left) + nmScaleVector(cosine, right));
    }

    /// Chases the bulge that the shift makes from the end of the block to its start.
    void sweep(int first, int last) {
        double pivot = shiftedEnd(first, last);
        double sine = 1;
        double cosine = 1;
        double transferred = 0;
        for (int i = last - 1; i >= first; --i) {
            const double bulge = sine * coupling[i];
            const double kept = cosine * coupling[i];
            const double radius = std::hypot(bulge, pivot);
            coupling[i + 1] = radius;
            diagonal[i + 1] -= transferred;
            if (radius == 0) {
                coupling[last] = 0;
                return;
            }
            sine = bulge / radius;
            cosine = pivot / radius;
            const double imbalance = (diagonal[i] - diagonal[i + 1]) * sine + 2 * cosine * kept;
            transferred = sine * imbalance;
            diagonal[i + 1] += transferred;
            pivot = cosine * imbalance - kept;
            rotateAxes(i, sine, cosine);
        }
        diagonal[first] -= transferred;
        coupling[first] = pivot;
        coupling[last] = 0;
    }
};

}  // namespace

bool NmMatrix::symmetricEigen(NmVector& eigenvalues) {
    NmVector offDiagonal;
    tridiagonalize(eigenvalues, offDiagonal);
    return tridiagonalQl(eigenvalues, offDiagonal);
}

void NmMatrix::tridiagonalize(NmVector& diagonal, NmVector& offDiagonal) {
    const int order = m_rows;
    NmMatrix reduced = *this;
    setSize(order, order);
    for (int i = 0; i < order; ++i) at(i, i) = 1;

    for (int i = order - 1; i > 1; --i) {
        NmVector leftOfDiagonal = reduced.row(i);
        leftOfDiagonal.resize(i);
        double size = 0;
        for (const double element : leftOfDiagonal) size += std::abs(element);
        if (size < kNmTolerance) continue;

        const Reflection reflection = reflectionOntoLastAxis(leftOfDiagonal /= size);
        reflection.applyToRows(reduced);
        reduced = nmTranspose(reduced);
        reflection.applyToRows(reduced);
        reflection.applyToRows(*this);
    }

    diagonal.setLength(order);
    offDiagonal.setLength(order);
    for (int i = 0; i < order; ++i) diagonal[i] = reduced.value(i, i);
    for (int i = 1; i < order; ++i) offDiagonal[i] = reduced.value(i, i - 1);
}

bool NmMatrix::tridiagonalQl(NmVector& diagonal, NmVector offDiagonal) {
    const int order = diagonal.length();
    for (int i = 0; i < order; ++i) offDiagonal[i] = i + 1 < order ? offDiagonal[i + 1] : 0;

    Tridiagonal matrix{diagonal, offDiagonal, *this};
    for (int first = 0; first < order; ++first) {
        for (int sweeps = 0; matrix.blockEnd(first) != first; ++sweeps) {
            if (sweeps == KxGe::kIterationLimit) return false;
            matrix.sweep(first, matrix.blockEnd(first));
        }
    }
    return true;
}
