/*
 * Supplies the storage, product, transpose and comparison shared by square transforms of any size.
 * The derived matrix passes itself as the Matrix parameter and contributes what depends on its
 * dimension: inverse(), and column(), whose vectors isEqualTo compares. In-place operations
 * compute a complete new matrix and then assign it.
 */
#pragma once

#include "geometry/foundation/context.h"

/// What the 2D and the 3D transform have in common: a row-major square of numbers, the identity
/// by default. A point is a column on its right.
template <class Matrix, unsigned kSize>
class KxGeSquareMatrix {
public:
    constexpr KxGeSquareMatrix() {
        // The member initializer has already zeroed the entries, so only the diagonal is left to
        // fill.
        for (unsigned i = 0; i < kSize; ++i) entry[i][i] = 1;
    }

    constexpr double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
    constexpr double& operator()(unsigned row, unsigned col) { return entry[row][col]; }
    Matrix& setToIdentity() { return self() = Matrix(); }

    Matrix operator*(const Matrix& right) const {
        // The result is a separate object, so a matrix can be multiplied by itself or assigned its
        // own product without reading entries already overwritten.
        Matrix product;
        for (unsigned row = 0; row < kSize; ++row) {
            for (unsigned col = 0; col < kSize; ++col) {
                double sum = 0;
                for (unsigned k = 0; k < kSize; ++k) sum += entry[row][k] * right.entry[k][col];
                product.entry[row][col] = sum;
            }
        }
        return product;
    }
    Matrix& operator*=(const Matrix& right) { return postMultBy(right); }
    // Points are columns on the right, so the right factor acts first: postMultBy adds a step
    // before the present transform, preMultBy one after it.
    Matrix& postMultBy(const Matrix& right) { return setToProduct(self(), right); }
    Matrix& preMultBy(const Matrix& left) { return setToProduct(left, self()); }
    Matrix& setToProduct(const Matrix& left, const Matrix& right) { return self() = left * right; }
    Matrix& invert() { return self() = self().inverse(); }

    Matrix transpose() const {
        Matrix result;
        for (unsigned row = 0; row < kSize; ++row) {
            for (unsigned col = 0; col < kSize; ++col) result.entry[col][row] = entry[row][col];
        }
        return result;
    }
    // The transpose is finished in a temporary first; swapping in one pass over the same entries
    // would lose half of them.
    Matrix& transposeIt() { return self() = transpose(); }

    /// Compares column by column as vectors. The last row is not compared.
    bool isEqualTo(const Matrix& other, const KxGeTol& tol = KxGeContext::gTol) const {
        for (unsigned col = 0; col < kSize; ++col) {
            if (!self().column(col).isEqualTo(other.column(col), tol)) return false;
        }
        return true;
    }
    friend bool operator==(const Matrix& a, const Matrix& b) { return a.isEqualTo(b); }

    double entry[kSize][kSize] = {};

private:
    Matrix& self() { return static_cast<Matrix&>(*this); }
    const Matrix& self() const { return static_cast<const Matrix&>(*this); }
};
