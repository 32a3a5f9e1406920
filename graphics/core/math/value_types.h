#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Plain records with no padding: arrays of them pass between clients, pipeline and plug-ins.
// A default-constructed one is unset; write `VL_Point p{}` for zeros.

template <class T>
struct VL_Basic_Point {
    T x, y, z;

    template <class Other>
    constexpr VL_Basic_Point<Other> as() const {
        return {static_cast<Other>(x), static_cast<Other>(y), static_cast<Other>(z)};
    }
    friend bool operator==(const VL_Basic_Point&, const VL_Basic_Point&) = default;
};

template <class T>
struct VL_Basic_Vector {
    T x, y, z;

    /// Scales to unit length: doubles exactly, floats by table to within 3e-5. Zero stays zero.
    void normalize();
    VL_Basic_Vector normalized() const {
        VL_Basic_Vector unit = *this;
        unit.normalize();
        return unit;
    }

    constexpr T dot(const VL_Basic_Vector& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr VL_Basic_Vector cross(const VL_Basic_Vector& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    T length() const { return static_cast<T>(std::sqrt(as<double>().dot(as<double>()))); }

    template <class Other>
    constexpr VL_Basic_Vector<Other> as() const {
        return {static_cast<Other>(x), static_cast<Other>(y), static_cast<Other>(z)};
    }
    constexpr VL_Basic_Vector operator-() const { return {-x, -y, -z}; }
    constexpr VL_Basic_Vector operator*(T k) const { return {x * k, y * k, z * k}; }
    constexpr VL_Basic_Vector operator+(const VL_Basic_Vector& v) const {
        return {x + v.x, y + v.y, z + v.z};
    }
    constexpr VL_Basic_Vector operator-(const VL_Basic_Vector& v) const { return *this + -v; }
    friend bool operator==(const VL_Basic_Vector&, const VL_Basic_Vector&) = default;
};

template <>
void VL_Basic_Vector<float>::normalize();
template <>
void VL_Basic_Vector<double>::normalize();

template <class T>
constexpr VL_Basic_Vector<T> operator-(const VL_Basic_Point<T>& to, const VL_Basic_Point<T>& from) {
    return {to.x - from.x, to.y - from.y, to.z - from.z};
}

template <class T>
constexpr VL_Basic_Point<T> operator+(const VL_Basic_Point<T>& p, const VL_Basic_Vector<T>& v) {
    return {p.x + v.x, p.y + v.y, p.z + v.z};
}

/// The plane a x + b y + c z + d = 0.
template <class T>
struct VL_Basic_Plane {
    T a, b, c, d;
};

using VL_Point = VL_Basic_Point<float>;
using VL_Point_D = VL_Basic_Point<double>;
/// A device position in whole pixels and depth units. Device y grows upward.
using VL_DCI_Point = VL_Basic_Point<std::int32_t>;
using VL_Vector = VL_Basic_Vector<float>;
using VL_Vector_D = VL_Basic_Vector<double>;
using VL_Plane = VL_Basic_Plane<float>;
using VL_Plane_D = VL_Basic_Plane<double>;

struct VL_Int_XY {
    std::int32_t x, y;

    friend bool operator==(const VL_Int_XY&, const VL_Int_XY&) = default;
};

struct VL_Float_Rectangle {
    float xmin, xmax, ymin, ymax;
};

/// All four bounds are inclusive.
struct VL_Int_Rectangle {
    std::int32_t left, right, bottom, top;

    /// Each side moved into `bounds`. A rectangle wholly outside collapses onto the nearest edge;
    /// empty bounds give an empty result.
    constexpr VL_Int_Rectangle clamped_into(const VL_Int_Rectangle& bounds) const {
        return {std::max(std::min(left, bounds.right), bounds.left),
                std::min(std::max(right, bounds.left), bounds.right),
                std::max(std::min(bottom, bounds.top), bounds.bottom),
                std::min(std::max(top, bounds.bottom), bounds.top)};
    }
    friend bool operator==(const VL_Int_Rectangle&, const VL_Int_Rectangle&) = default;
};

/// The arc cosine by table: good to 5e-3 up to 0.9, and to 0.06 next to 1. A cosine that rounding
/// pushed just below -1 gives pi; every other value outside the domain gives 0.
float VD_ACos(float cosine);
