/*
 * Builds, combines and applies similarity transforms and converts geometry between the kernel's
 * plain structs and Open CASCADE types. A transf holds rotation, scale and translation apart, and
 * a point goes through them in that order. The builders each fill a default transf with one kind
 * of motion, and compose chains two of them. toTrsf folds the scale back into the matrix at the
 * Open CASCADE boundary.
 */
#include <gp_GTrsf.hxx>

#include <cmath>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

// Bound on each matrix entry by itself, on the scale's distance from 1, and on the summed
// translation components.
constexpr double kIdentityTolerance = 1e-12;

vector cross(const vector& a, const vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector comes back unchanged, so there is no division by zero, but callers can't count on
// length 1.
vector unit(const vector& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

position transf::apply(const position& p) const {
    const vector turned = applyToVector({p.x, p.y, p.z});
    return {turned.x + translation.x, turned.y + translation.y, turned.z + translation.z};
}

// Rotates and then scales, leaving the translation out, because a direction has no place; apply
// adds it for points.
vector transf::applyToVector(const vector& v) const {
    const double in[3] = {v.x, v.y, v.z};
    double out[3] = {0, 0, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) out[row] += rotation[row][column] * in[column];
        out[row] *= scale;
    }
    return {out[0], out[1], out[2]};
}

bool transf::isIdentity() const {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double expected = row == column ? 1 : 0;
            if (std::abs(rotation[row][column] - expected) > kIdentityTolerance) return false;
        }
    }
    const double shift =
        std::abs(translation.x) + std::abs(translation.y) + std::abs(translation.z);
    return shift <= kIdentityTolerance && std::abs(scale - 1) <= kIdentityTolerance;
}

// The result acts as first followed by then, which is why the matrix of then stands on the left of
// the product.
transf transf::compose(const transf& first, const transf& then) {
    transf result;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += then.rotation[row][k] * first.rotation[k][column];
            result.rotation[row][column] = sum;
        }
    }
    result.scale = first.scale * then.scale;
    result.reflects = first.reflects != then.reflects;
    // The first translation goes through all of then. A move by (1, 0, 0) followed by a scale of 2
    // gives a translation of (2, 0, 0).
    const position moved =
        then.apply({first.translation.x, first.translation.y, first.translation.z});
    result.translation = {moved.x, moved.y, moved.z};
    return result;
}

// Maps local coordinates into the frame at origin: the axes become the matrix columns. The two
// axes must be perpendicular and not zero, since they are normalized but not made orthogonal.
transf coordinate_transf(const position& origin, const vector& xAxis, const vector& yAxis) {
    const vector x = unit(xAxis);
    const vector y = unit(yAxis);
    const vector z = cross(x, y);
    transf result;
    const vector axes[3] = {x, y, z};
    for (int column = 0; column < 3; ++column) {
        result.rotation[0][column] = axes[column].x;
        result.rotation[1][column] = axes[column].y;
        result.rotation[2][column] = axes[column].z;
    }
    result.translation = {origin.x, origin.y, origin.z};
    return result;
}

transf scale_transf(double scale) {
    transf result;
    result.scale = scale;
    return result;
}

transf reflect_transf(const vector& normal) {
    const vector n = unit(normal);
    const double components[3] = {n.x, n.y, n.z};
    transf result;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double identity = row == column ? 1 : 0;
            // Householder form, identity less twice the outer product of n. A normal of (0, 0, 5)
            // becomes (0, 0, 1) and gives the diagonal 1, 1, -1.
            result.rotation[row][column] = identity - 2 * components[row] * components[column];
        }
    }
    result.reflects = true;
    return result;
}

gp_Trsf toTrsf(const transf& transform) {
    const auto& r = transform.rotation;
    const double s = transform.scale;
    const vector& t = transform.translation;
    gp_Trsf result;
    // SetValues takes three rows of four with the translation last, and finds the scale itself
    // from the determinant, so the scale must not be zero.
    result.SetValues(s * r[0][0], s * r[0][1], s * r[0][2], t.x, s * r[1][0], s * r[1][1],
                     s * r[1][2], t.y, s * r[2][0], s * r[2][1], s * r[2][2], t.z);
    return result;
}

gp_Pnt toPnt(const position& point) {
    return {point.x, point.y, point.z};
}

gp_Vec toVec(const vector& v) {
    return {v.x, v.y, v.z};
}

position toPosition(const gp_Pnt& point) {
    return {point.X(), point.Y(), point.Z()};
}

vector toVector(const gp_Vec& v) {
    return {v.X(), v.Y(), v.Z()};
}

}  // namespace kxil
