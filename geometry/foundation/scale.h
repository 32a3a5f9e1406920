/*
 * Provides scaling by one factor per axis, in 2D and 3D, from a shared template that holds no
 * data. The derived class supplies the factors through its index operator and passes itself as the
 * Scale parameter, so the template can work on it by a static cast. Comparisons build a diagonal
 * matrix and leave the judgement to the matrix type. In the other direction, extractScale and
 * removeScale recover factors from a matrix.
 */
#pragma once

#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"

/// What the 2D and the 3D scale have in common. A scale is one factor for each axis.
template <class Scale, class Matrix, unsigned kAxes>
class KxGeAxisFactors {
public:
    Scale operator*(const Scale& other) const {
        // Works on a copy, so either operand may also be the target of the assignment in
        // setToProduct.
        Scale product = self();
        for (unsigned axis = 0; axis < kAxes; ++axis) product[axis] *= other[axis];
        return product;
    }
    // The single-number constructor sets each axis to the factor, which reduces this to the
    // product of two scales.
    Scale operator*(double factor) const { return *this * Scale(factor); }
    friend Scale operator*(double factor, const Scale& scale) { return scale * factor; }
    Scale& operator*=(const Scale& other) { return setToProduct(self(), other); }
    Scale& operator*=(double factor) { return setToProduct(self(), factor); }
    // Factors multiply axis by axis, so the order makes no difference and both forms share one
    // implementation.
    Scale& preMultBy(const Scale& other) { return *this *= other; }
    Scale& postMultBy(const Scale& other) { return *this *= other; }
    Scale& setToProduct(const Scale& a, const Scale& b) { return self() = a * b; }
    Scale& setToProduct(const Scale& scale, double factor) { return self() = scale * factor; }

    Scale inverse() const { return Scale(self()).invert(); }
    // Each factor must be non-zero for the inverse to be finite.
    Scale& invert() {
        for (unsigned axis = 0; axis < kAxes; ++axis) self()[axis] = 1 / self()[axis];
        return self();
    }

    /// Whether the factors have one magnitude, whatever their signs.
    bool isProportional(const KxGeTol& tol = KxGeContext::gTol) const {
        return asMatrix().isUniScaledOrtho(tol);
    }
    bool isEqualTo(const Scale& other, const KxGeTol& tol = KxGeContext::gTol) const {
        return asMatrix().isEqualTo(other.asMatrix(), tol);
    }
    friend bool operator==(const Scale& a, const Scale& b) { return a.isEqualTo(b); }

    operator Matrix() const { return asMatrix(); }
    /// Writes the linear part only.
    void getMatrix(Matrix& matrix) const {
        // Entries beyond the first kAxes rows and columns keep their values. A caller's
        // translation therefore survives, and asMatrix depends on a new matrix starting as the
        // identity.
        for (unsigned row = 0; row < kAxes; ++row) {
            for (unsigned col = 0; col < kAxes; ++col)
                matrix(row, col) = row == col ? self()[row] : 0;
        }
    }
    /// Takes the lengths of the matrix's axes. A mirror's sign goes to sx in 2D, to sz in 3D.
    Scale& extractScale(const Matrix& matrix) {
        // Lengths are never negative, so a mirror shows only in the sign of the determinant. The
        // 3D columns (2, 0, 0), (0, 3, 0) and (0, 0, -4) give 2, 3, 4 and a negative determinant,
        // hence 2, 3, -4. With two axes reversed the determinant is positive and the factors all
        // stay positive.
        for (unsigned axis = 0; axis < kAxes; ++axis) self()[axis] = matrix.column(axis).length();
        if (matrix.det() < 0) self()[kMirroredAxis] *= -1;
        return self();
    }
    /// As extractScale, and divides the factors out of the matrix.
    Scale& removeScale(Matrix& matrix) {
        // The factors must be read before the columns are overwritten, and no column may have zero
        // length. Dividing by a negative factor also reverses that column, which takes the mirror
        // out of the matrix.
        extractScale(matrix);
        for (unsigned axis = 0; axis < kAxes; ++axis)
            matrix.setColumn(axis, matrix.column(axis) / self()[axis]);
        return self();
    }

private:
    static constexpr unsigned kMirroredAxis = kAxes == 2 ? 0 : 2;

    // Valid only while Scale is the class that derives from this very base.
    Scale& self() { return static_cast<Scale&>(*this); }
    const Scale& self() const { return static_cast<const Scale&>(*this); }
    Matrix asMatrix() const {
        Matrix matrix;
        getMatrix(matrix);
        return matrix;
    }
};

class KxGeScale2d : public KxGeAxisFactors<KxGeScale2d, KxGeMatrix2d, 2> {
public:
    constexpr KxGeScale2d() = default;
    // Not explicit, so a plain number converts to a uniform scale.
    constexpr KxGeScale2d(double factor) : sx(factor), sy(factor) {}
    constexpr KxGeScale2d(double x, double y) : sx(x), sy(y) {}

    static const KxGeScale2d kIdentity;

    KxGeScale2d& set(double x, double y) { return *this = {x, y}; }
    // Index 0 is sx and any other index is sy, unchecked; the shared loops stay below kAxes.
    double operator[](unsigned axis) const { return axis == 0 ? sx : sy; }
    double& operator[](unsigned axis) { return axis == 0 ? sx : sy; }

    double sx = 1;
    double sy = 1;
};

class KxGeScale3d : public KxGeAxisFactors<KxGeScale3d, KxGeMatrix3d, 3> {
public:
    constexpr KxGeScale3d() = default;
    constexpr KxGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr KxGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const KxGeScale3d kIdentity;

    KxGeScale3d& set(double x, double y, double z) { return *this = {x, y, z}; }
    double operator[](unsigned axis) const { return axis == 0 ? sx : axis == 1 ? sy : sz; }
    double& operator[](unsigned axis) { return axis == 0 ? sx : axis == 1 ? sy : sz; }

    double sx = 1;
    double sy = 1;
    double sz = 1;
};

// Default construction leaves each factor at 1, which is the identity.
inline constexpr KxGeScale2d KxGeScale2d::kIdentity{};
inline constexpr KxGeScale3d KxGeScale3d::kIdentity{};
