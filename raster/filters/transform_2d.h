#pragma once

// Plane transforms of image coordinates: a 3 x 3 matrix of doubles holding an affine transform
// (scale, rotation, shear, translation) or a projective one, and the pair of doubles it maps.

#include "raster/image/pixel_types.h"

/// Two doubles: a point (x, y) or a width and height.
struct LmSizeReal {
    double width = 0;
    double height = 0;

    constexpr LmSizeReal() = default;
    constexpr LmSizeReal(double x, double y) : width(x), height(y) {}

    constexpr double x() const { return width; }
    constexpr double y() const { return height; }
    /// Each value rounded to the nearest integer, halves upwards (floor of value + 0.5).
    LmSize toSize() const;

    friend constexpr bool operator==(LmSizeReal const&, LmSizeReal const&) = default;
};

/// Nine doubles in row-major order: rows 0 and 1 hold the linear part with the translation in
/// column 2 (x' from row 0, y' from row 1); row 2 is the projective row, (0, 0, 1) when affine.
/// Copied and returned by value.
class Lm2DTransform {
public:
    /// Leaves the elements unset.
    Lm2DTransform() = default;
    /// Scaling by `scale` about the origin, then translation by `translation`.
    Lm2DTransform(double scale, LmSizeReal const& translation);
    /// Rotation by `angle` radians and scaling by `scale` about `centre`, which maps to itself. A
    /// positive angle turns the x axis towards the positive y axis.
    Lm2DTransform(double scale, double angle, LmSizeReal const& centre);

    Lm2DTransform(Lm2DTransform const&) = default;
    Lm2DTransform& operator=(Lm2DTransform const&) = default;

    /// The element (row, column); no range check.
    double operator()(unsigned long row, unsigned long column) const {
        return m_elements[row * order + column];
    }
    double& operator()(unsigned long row, unsigned long column) {
        return m_elements[row * order + column];
    }

    /// The inverse matrix: the adjugate over the determinant. It does not test for singularity:
    /// the inverse of a singular transform holds infinite or NaN elements.
    Lm2DTransform inverse() const;
    /// 1 when the transform cannot serve as an image transform: its upper-left 2 x 2 determinant
    /// or its corner element is below 1e-10 in magnitude (or not a number).
    unsigned isSingular() const;
    /// 1 when the linear part is neither diagonal nor anti-diagonal within 1e-10.
    unsigned isNonOrthoRotation() const;
    /// Prints the matrix to standard output.
    void debugPrint() const;

    static constexpr unsigned long order = 3;

private:
    double m_elements[order * order];
};

/// The product a . b: applying it to a point applies b first and a second.
Lm2DTransform operator*(Lm2DTransform const& a, Lm2DTransform const& b);
/// The point mapped through the transform, divided by w unless the projective row is (0, 0, 1).
LmSizeReal operator*(Lm2DTransform const& transform, LmSizeReal const& point);
