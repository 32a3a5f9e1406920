#pragma once

#include <optional>

#include "graphics/core/foundation/counted.h"
#include "graphics/core/math/value_types.h"

// Matrices are row-major and apply to row vectors: [x y z 1] * M. In a * b, a acts first.
// Angles are radians, and rotations are right-handed.

template <class T>
struct VL_Basic_General_Matrix {
    T elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    T& operator()(int row, int column) { return elements[4 * row + column]; }
    T operator()(int row, int column) const { return elements[4 * row + column]; }

    void set_identity() { *this = {}; }
    void scale_elements(T factor);
    /// out = this * other
    void multiply(const VL_Basic_General_Matrix& other, VL_Basic_General_Matrix& out) const;
    /// The classical adjugate: this * out = determinant * identity.
    void adjoin(VL_Basic_General_Matrix& out) const;
};

using VL_General_Matrix = VL_Basic_General_Matrix<float>;
using VL_General_Matrix_D = VL_Basic_General_Matrix<double>;

class VL_Matrix_Data : public VL_Copyable<VL_Matrix_Data> {
public:
    /// A set bit says that a part of the matrix may differ from the identity.
    enum Kind : unsigned {
        identity = 0,
        scaled = 1,
        skewed = 2,
        translated = 4,
        three_d = 8,
        projective = 16,
        general = 31,
    };

    void validate_double();
    void invalidate_double() { double_elements.reset(); }
    void refresh_single();
    void validate_adjoint();
    void invalidate_adjoint() { adjoint.release(); }
    /// Gives the three axis rows the length `uniform_scale`, unless that is 0.
    void orthogonalize();

    // The transforms take float to float, double to float and double to double.

    /// A point is divided by its w only when that is above `w_limit`. `w` may be null.
    template <class In, class Out>
    void transform(int count, const VL_Basic_Point<In>* in, VL_Basic_Point<Out>* out, float* w,
                   float w_limit) const;
    /// Vectors and planes go through the transposed matrix and come out normalised: ask the
    /// adjoint of a matrix to learn what the matrix does to them.
    template <class In, class Out>
    void transform(int count, const VL_Basic_Vector<In>* in, VL_Basic_Vector<Out>* out) const;
    template <class In, class Out>
    void transform(int count, const VL_Basic_Plane<In>* in, VL_Basic_Plane<Out>* out) const;

    template <class In, class Out>
    void transform(const VL_Basic_Point<In>& in, VL_Basic_Point<Out>& out, float* w = nullptr,
                   float w_limit = 0) const {
        transform(1, &in, &out, w, w_limit);
    }
    template <class In, class Out>
    void transform(const VL_Basic_Vector<In>& in, VL_Basic_Vector<Out>& out) const {
        transform(1, &in, &out);
    }
    template <class In, class Out>
    void transform(const VL_Basic_Plane<In>& in, VL_Basic_Plane<Out>& out) const {
        transform(1, &in, &out);
    }

    VL_General_Matrix elements;  ///< always valid
    unsigned kind = identity;
    /// The common length of the three axis rows when they are equal and perpendicular, else 0.
    double uniform_scale = 1;
    VL_Pointer<VL_Matrix_Data> adjoint;  ///< made on demand, dropped by every change
    std::optional<VL_General_Matrix_D> double_elements;  ///< when present, the master form
};

/// The inverse of a matrix, up to a factor that its transforms remove.
class VL_Adjoint_Matrix : public VL_Pointer<VL_Matrix_Data> {
public:
    explicit VL_Adjoint_Matrix(VL_Matrix_Data* adjoint) : VL_Pointer(adjoint) {}

    /// Points are always transformed with a w limit of 0.
    template <class In, class Out>
    void transform(const VL_Basic_Point<In>& in, VL_Basic_Point<Out>& out, float* w, float) const {
        data->transform(in, out, w, 0);
    }
    template <class In, class Out>
    void transform(int count, const In* in, Out* out, float* w, float) const {
        data->transform(count, in, out, w, 0);
    }
    template <class In, class Out>
    void transform(const In& in, Out& out) const {
        data->transform(in, out);
    }
    template <class In, class Out>
    void transform(int count, const In* in, Out* out) const {
        data->transform(count, in, out);
    }
};

/// A 4 x 4 transform. Each builder multiplies on the right, so builders act on points in the order
/// of the calls. Once a builder was given doubles, the matrix stays in double precision.
class VL_Matrix : public VL_Pointer<VL_Matrix_Data> {
public:
    VL_Matrix() : VL_Pointer(new VL_Matrix_Data) {}
    /// From 16 elements, of which the w column is not read.
    explicit VL_Matrix(const float* elements);
    explicit VL_Matrix(const float (*rows)[4]);

    void reset();
    /// result = this * other
    void multiply(const VL_Matrix& other, VL_Matrix& result) const;
    friend VL_Matrix operator*(const VL_Matrix& first, const VL_Matrix& second);
    VL_Adjoint_Matrix adjoint() const;

    template <class In, class Out>
    void transform(const VL_Basic_Point<In>& in, VL_Basic_Point<Out>& out, float* w = nullptr,
                   float w_limit = 0) const {
        data->transform(in, out, w, w_limit);
    }
    template <class In, class Out>
    void transform(int count, const VL_Basic_Point<In>* in, VL_Basic_Point<Out>* out,
                   float* w = nullptr, float w_limit = 0) const {
        data->transform(count, in, out, w, w_limit);
    }

    // The builders: T is float or double.
    template <std::floating_point T>
    void rotate_x(T angle);
    template <std::floating_point T>
    void rotate_y(T angle);
    template <std::floating_point T>
    void rotate_z(T angle);
    template <std::floating_point T>
    void rotate(const VL_Basic_Vector<T>& axis, T angle);
    template <std::floating_point T>
    void scale(T sx, T sy, T sz);
    /// y += x tan(a), z += x tan(b)
    template <std::floating_point T>
    void shear_x(T a, T b);
    /// x += y tan(a), z += y tan(b)
    template <std::floating_point T>
    void shear_y(T a, T b);
    /// x += z tan(a), y += z tan(b)
    template <std::floating_point T>
    void shear_z(T a, T b);
    template <std::floating_point T>
    void translate(T tx, T ty, T tz);
    /// Takes the x, y and z axes to u, v and n.
    template <std::floating_point T>
    void change_basis(const VL_Basic_Vector<T>& u, const VL_Basic_Vector<T>& v,
                      const VL_Basic_Vector<T>& n);
    /// Takes width x height to [-1, 1] x [-1, 1]. With perspective, w = 1 + z / depth.
    template <std::floating_point T>
    void project(T width, T height, T depth, bool perspective);
};
