/*
 * Builds, inverts, tests and applies 3 x 3 transforms on points taken as columns (x, y, 1). The
 * constructors fill affine matrices, products combine them, and a mapped point is divided by w
 * only when the bottom row is not (0, 0, 1). `inverse` divides by the determinant unchecked, so a
 * caller that may hold a degenerate matrix needs `isSingular` first.
 */
#include "raster/filters/transform_2d.h"

#include <cmath>
#include <cstdio>

namespace {

// Absolute limits, not relative to the matrix: scaling by 1e-6 has a determinant of 1e-12 and
// counts as singular.
constexpr double singularLimit = 1e-10;
constexpr double orthogonalLimit = 1e-10;

}  // namespace

LmSize LmSizeReal::toSize() const {
    // 2.5 becomes 3 and -2.5 becomes -2. The rounded value must fit int32_t, as the cast checks
    // nothing.
    return LmSize(static_cast<int32_t>(std::floor(width + 0.5)),
                  static_cast<int32_t>(std::floor(height + 0.5)));
}

Lm2DTransform::Lm2DTransform(double scale, LmSizeReal const& translation)
    : m_elements{scale, 0, translation.width, 0, scale, translation.height, 0, 0, 1} {}

Lm2DTransform::Lm2DTransform(double scale, double angle, LmSizeReal const& centre) {
    const double c = std::cos(angle) * scale;
    const double n = std::sin(angle) * scale;
    Lm2DTransform& m = *this;
    m(0, 0) = c;
    m(0, 1) = -n;
    // The translation is the centre less its rotated and scaled image, which keeps the centre
    // fixed. A quarter turn about (10, 0) has c = 0 and n = 1, so the translation is (10, -10) and
    // (10, 0) maps to (10, 10 - 10).
    m(0, 2) = (1 - c) * centre.width + n * centre.height;
    m(1, 0) = n;
    m(1, 1) = c;
    m(1, 2) = (1 - c) * centre.height - n * centre.width;
    m(2, 0) = 0;
    m(2, 1) = 0;
    m(2, 2) = 1;
}

Lm2DTransform Lm2DTransform::inverse() const {
    const Lm2DTransform& m = *this;
    const double determinant = m(0, 0) * (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) -
                               m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                               m(0, 2) * (m(2, 1) * m(1, 0) - m(2, 0) * m(1, 1));
    const double reciprocal = 1.0 / determinant;
    Lm2DTransform result;
    result(0, 0) = (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) * reciprocal;
    result(0, 1) = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * reciprocal;
    // Scaling by 2 with translation (3, 5) has determinant 4, so this element is (0 - 2 * 3) / 4 =
    // -1.5.
    result(0, 2) = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * reciprocal;
    result(1, 0) = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * reciprocal;
    result(1, 1) = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * reciprocal;
    result(1, 2) = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * reciprocal;
    result(2, 0) = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * reciprocal;
    result(2, 1) = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * reciprocal;
    result(2, 2) = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * reciprocal;
    return result;
}

unsigned Lm2DTransform::isSingular() const {
    const Lm2DTransform& m = *this;
    const double linearDeterminant = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
    // Written as "not at least" so that a NaN counts as singular.
    const bool linearUsable = std::fabs(linearDeterminant) >= singularLimit;
    const bool cornerUsable = std::fabs(m(2, 2)) >= singularLimit;
    return linearUsable && cornerUsable ? 0 : 1;
}

unsigned Lm2DTransform::isNonOrthoRotation() const {
    const Lm2DTransform& m = *this;
    // A computed quarter turn leaves about 6e-17 on the diagonal, which the limit treats as zero;
    // a shear of 0.1 with unit scale answers 1.
    const bool offDiagonal =
        std::fabs(m(1, 0)) > orthogonalLimit || std::fabs(m(0, 1)) > orthogonalLimit;
    const bool onDiagonal =
        std::fabs(m(0, 0)) > orthogonalLimit || std::fabs(m(1, 1)) > orthogonalLimit;
    return offDiagonal && onDiagonal ? 1 : 0;
}

void Lm2DTransform::debugPrint() const {
    std::printf("Transform %lx:\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
    for (unsigned long row = 0; row < order; ++row) {
        std::printf("Row %d:\t", static_cast<int>(row));
        for (unsigned long column = 0; column < order; ++column)
            std::printf("%10.8e\t", (*this)(row, column));
        std::printf("\n");
    }
}

Lm2DTransform operator*(Lm2DTransform const& a, Lm2DTransform const& b) {
    Lm2DTransform product;
    for (unsigned long i = 0; i < Lm2DTransform::order; ++i) {
        for (unsigned long j = 0; j < Lm2DTransform::order; ++j) {
            double sum = 0;
            for (unsigned long k = 0; k < Lm2DTransform::order; ++k) sum += a(i, k) * b(k, j);
            product(i, j) = sum;
        }
    }
    return product;
}

LmSizeReal operator*(Lm2DTransform const& m, LmSizeReal const& p) {
    const double x = m(0, 0) * p.width + m(0, 1) * p.height + m(0, 2);
    const double y = m(1, 0) * p.width + m(1, 1) * p.height + m(1, 2);
    // Affine points skip the division, so it adds no rounding and w = 0 cannot arise.
    if (m(2, 0) == 0 && m(2, 1) == 0 && m(2, 2) == 1.0) return LmSizeReal(x, y);
    const double w = m(2, 0) * p.width + m(2, 1) * p.height + m(2, 2);
    return LmSizeReal(x / w, y / w);
}
