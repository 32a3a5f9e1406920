// The operations that multiply a matrix by an elementary transform.

#include <limits>
#include <type_traits>

#include "graphics/core/math/matrix.h"

namespace {

using enum VL_Matrix_Data::Kind;

// The values double as column numbers, so m(row, axis) picks the matrix column that holds that
// coordinate of a row.
enum Axis : int { x_axis, y_axis, z_axis };

/// Makes the matrix writable, with a double form if the builder's arguments are doubles.
template <class T>
VL_Matrix_Data& writable(VL_Matrix& matrix) {
    VL_Matrix_Data& data = *matrix.modify();
    // A float builder does not drop an existing double form; it then works in double through
    // change_elements.
    if (std::is_same_v<T, double>) data.validate_double();
    return data;
}

/// Runs `change` on the master form of the elements.
template <class Change>
void change_elements(VL_Matrix_Data& data, Change change) {
    // When a double form exists it is changed first and the single form is made from it, so
    // rounding to float does not build up from one builder to the next.
    if (data.double_elements) {
        change(*data.double_elements);
        data.refresh_single();
    } else {
        change(data.elements);
    }
    // The adjoint belongs to the old elements, so every change made through here drops it.
    data.invalidate_adjoint();
}

/// Multiplies by the transform that `build` makes of an identity, in the matrix's precision.
template <class T, class Build>
void append(VL_Matrix& matrix, Build build) {
    VL_Matrix_Data& data = writable<T>(matrix);
    // An identity needs no product: the step is built straight into the matrix. Builders therefore
    // may rely on starting from identity elements and write just the entries that differ.
    if (data.kind == identity) {
        change_elements(data, [&](auto& m) { build(data, m); });
        return;
    }

    VL_Matrix step;
    // The step gets a double form to match the matrix, so that `build` runs in double and the
    // product does not lose precision to a float step.
    if (data.double_elements) step->validate_double();
    change_elements(*step, [&](auto& m) { build(*step, m); });
    matrix.multiply(step, matrix);
}

/// Turns the axis `from` toward the axis `to`.
template <class T>
void rotate_in_plane(VL_Matrix& matrix, Axis from, Axis to, T angle) {
    const double c = std::cos(double{angle});
    const double s = std::sin(double{angle});
    // Both tests are needed: for an angle of 1e-9 the cosine rounds to 1 but the sine is still
    // 1e-9, and that turn must be applied. A zero angle returns before the matrix is touched.
    if (c == 1 && s == 0) return;

    VL_Matrix_Data& data = writable<T>(matrix);
    // A turn in the xy plane leaves column 2 alone and stays two-dimensional. Flags are only added
    // here, so turning back by the same angle does not restore the simpler kind.
    data.kind |= from == z_axis || to == z_axis ? skewed | three_d : skewed;
    change_elements(data, [&]<class E>(VL_Basic_General_Matrix<E>& m) {
        for (int row = 0; row < 4; ++row) {
            // Both old values are read before either is written, since each result needs both. For
            // a quarter turn from x to y, the row (1, 0) becomes (0, 1). Row 3 is included, so an
            // earlier translation turns too.
            const double a = m(row, from);
            const double b = m(row, to);
            m(row, from) = static_cast<E>(a * c - b * s);
            m(row, to) = static_cast<E>(b * c + a * s);
        }
    });
    data.orthogonalize();
}

void shear_toward(VL_Matrix_Data& data, Axis source, Axis target, double angle) {
    if (angle == 0 || std::cos(angle) == 0) return;

    const double slope = std::tan(angle);
    data.kind |= scaled | skewed | three_d;
    // Zero means that no single scale fits all directions. It also survives later calls of scale,
    // which multiply it.
    data.uniform_scale = 0;
    change_elements(data, [&]<class E>(VL_Basic_General_Matrix<E>& m) {
        for (int row = 0; row < 4; ++row) {
            // Adds a share of the source coordinate to the target. With slope 1 from x to y, the
            // point (2, 3, 0) goes to (2, 5, 0).
            m(row, target) = static_cast<E>(m(row, target) + slope * m(row, source));
        }
    });
}

template <class T>
void shear(VL_Matrix& matrix, Axis source, T a, T b) {
    VL_Matrix_Data& data = writable<T>(matrix);
    // `a` goes to the first of the two other axes in x, y, z order and `b` to the second. The
    // source column is not changed by the first shear, so the second one reads the same values.
    shear_toward(data, source, source == x_axis ? y_axis : x_axis, a);
    shear_toward(data, source, source == z_axis ? y_axis : z_axis, b);
    data.invalidate_adjoint();
}

// Column 3 is left as it is, so a caller's projective terms survive.
template <class E>
void set_axis_row(VL_Basic_General_Matrix<E>& m, int row, const VL_Vector_D& v) {
    m(row, 0) = static_cast<E>(v.x);
    m(row, 1) = static_cast<E>(v.y);
    m(row, 2) = static_cast<E>(v.z);
}

/// The common length of three axes that are equally long and perpendicular, else 0.
template <class T>
T uniform_scale_of(const VL_Basic_Vector<T>& u, const VL_Basic_Vector<T>& v,
                   const VL_Basic_Vector<T>& n) {
    constexpr T rounding = 4 * std::numeric_limits<T>::epsilon();
    const T length = u.length();
    // Lengths must match exactly, while the angles below get a tolerance.
    if (v.length() != length || n.length() != length) return 0;

    // Dot products grow with the square of the length, so the tolerance is scaled by length *
    // length. For axes of length 2 the limit is 16 epsilon.
    const T slant = std::max({std::abs(u.dot(v)), std::abs(v.dot(n)), std::abs(n.dot(u))});
    return slant <= rounding * length * length ? length : 0;
}

// The flags must cover every entry that differs from identity, because the affine loops skip the
// terms whose flag is missing. Comparisons are exact, so a doubtful basis gets too many flags
// rather than too few.
template <class T>
unsigned kind_of_basis(const VL_Basic_Vector<T>& u, const VL_Basic_Vector<T>& v,
                       const VL_Basic_Vector<T>& n) {
    unsigned kind = identity;
    if (u.length() != 1 || v.length() != 1 || n.length() != 1) kind |= scaled;
    // Unit length is not enough to rule out scaling: u = (-1, 0, 0) has length 1, yet its diagonal
    // entry of -1 must be applied.
    if (u.x != 1 || v.y != 1) kind |= scaled;
    if (u.y != 0 || v.x != 0) kind |= skewed;
    if (u.z != 0 || v.z != 0 || n.x != 0 || n.y != 0) kind |= skewed | three_d;
    if (n.z != 1) kind |= scaled | three_d;
    return kind;
}

// A z factor other than 1 needs three_d as well, since without that flag z is passed through
// unchanged.
unsigned kind_of_scale(double sx, double sy, double sz) {
    if (sz != 1) return scaled | three_d;
    return sx != 1 || sy != 1 ? scaled : identity;
}

// Signs are ignored, so a mirror still counts as uniform: (-2, 2, 2) gives 2, while (2, 2, 1)
// gives 0.
double uniform_scale_of(double sx, double sy, double sz) {
    const double size = std::abs(sx);
    return std::abs(sy) == size && std::abs(sz) == size ? size : 0;
}

}  // namespace

template <std::floating_point T>
void VL_Matrix::rotate_x(T angle) {
    rotate_in_plane(*this, y_axis, z_axis, angle);
}

template <std::floating_point T>
void VL_Matrix::rotate_y(T angle) {
    rotate_in_plane(*this, z_axis, x_axis, angle);
}

template <std::floating_point T>
void VL_Matrix::rotate_z(T angle) {
    rotate_in_plane(*this, x_axis, y_axis, angle);
}

template <std::floating_point T>
void VL_Matrix::rotate(const VL_Basic_Vector<T>& axis, T angle) {
    // Each row is where one coordinate axis lands. For the axis (0, 0, 1) the rows come to (c, s,
    // 0), (-s, c, 0) and (0, 0, 1), the same turn as rotate_z.
    append<T>(*this, [&]<class E>(VL_Matrix_Data& step, VL_Basic_General_Matrix<E>& m) {
        const VL_Vector_D unit = axis.template as<E>().normalized().template as<double>();
        const double c = std::cos(double{angle});
        const VL_Vector_D sine = unit * std::sin(double{angle});
        const VL_Vector_D along = unit * (1 - c);
        set_axis_row(m, 0, along * unit.x + VL_Vector_D{c, sine.z, -sine.y});
        set_axis_row(m, 1, along * unit.y + VL_Vector_D{-sine.z, c, sine.x});
        set_axis_row(m, 2, along * unit.z + VL_Vector_D{sine.y, -sine.x, c});
        // Assigned, not added, because append hands over a step that is still an identity.
        step.kind = skewed | three_d;
    });
}

template <std::floating_point T>
void VL_Matrix::scale(T sx, T sy, T sz) {
    VL_Matrix_Data& matrix = writable<T>(*this);
    const unsigned kind = kind_of_scale(sx, sy, sz);
    if (kind == identity) return;

    matrix.kind |= kind;
    // Uniform scales multiply: 3 followed by (2, 2, 2) gives 6. An uneven scale gives 0.
    matrix.uniform_scale *= uniform_scale_of(sx, sy, sz);
    change_elements(matrix, [&]<class E>(VL_Basic_General_Matrix<E>& m) {
        // Row 3 is scaled too, so a translation by 5 followed by a scale of 2 moves points by 10.
        for (int row = 0; row < 4; ++row) {
            m(row, x_axis) *= static_cast<E>(sx);
            m(row, y_axis) *= static_cast<E>(sy);
            m(row, z_axis) *= static_cast<E>(sz);
        }
    });
}

template <std::floating_point T>
void VL_Matrix::shear_x(T a, T b) {
    shear(*this, x_axis, a, b);
}

template <std::floating_point T>
void VL_Matrix::shear_y(T a, T b) {
    shear(*this, y_axis, a, b);
}

template <std::floating_point T>
void VL_Matrix::shear_z(T a, T b) {
    shear(*this, z_axis, a, b);
}

template <std::floating_point T>
void VL_Matrix::translate(T tx, T ty, T tz) {
    VL_Matrix_Data& matrix = writable<T>(*this);
    if (tx == 0 && ty == 0 && tz == 0) return;

    matrix.kind |= tz != 0 ? translated | three_d : translated;
    change_elements(matrix, [&](auto& m) {
        for (int row = 0; row < 4; ++row) {
            // The offset is weighted by column 3. In an affine matrix that is zero for rows 0 to
            // 2, so only row 3 moves. After a perspective projection row 2 can change as well:
            // with m(2, 3) = 0.5 and tx = 4, m(2, 0) grows by 2.
            if (m(row, 3) == 0) continue;
            const VL_Vector_D present{m(row, 0), m(row, 1), m(row, 2)};
            set_axis_row(m, row, present + VL_Vector_D{tx, ty, tz} * m(row, 3));
            // The offset has now changed an axis row, so the old common scale no longer holds.
            if (row < 3) matrix.uniform_scale = 0;
        }
    });
}

template <std::floating_point T>
void VL_Matrix::change_basis(const VL_Basic_Vector<T>& u, const VL_Basic_Vector<T>& v,
                             const VL_Basic_Vector<T>& n) {
    append<T>(*this, [&]<class E>(VL_Matrix_Data& step, VL_Basic_General_Matrix<E>& m) {
        // The axes are converted first, so that scale and kind are judged on the very values that
        // are stored.
        const VL_Basic_Vector<E> axes[] = {u.template as<E>(), v.template as<E>(),
                                           n.template as<E>()};
        step.uniform_scale = uniform_scale_of(axes[0], axes[1], axes[2]);
        step.kind = kind_of_basis(axes[0], axes[1], axes[2]);
        for (int row = 0; row < 3; ++row) set_axis_row(m, row, axes[row].template as<double>());
    });
}

template <std::floating_point T>
void VL_Matrix::project(T width, T height, T depth, bool perspective) {
    append<T>(*this, [&]<class E>(VL_Matrix_Data& step, VL_Basic_General_Matrix<E>& m) {
        // Maps x from -width/2..width/2 to -1..1, y likewise by height, and z from 0..depth to
        // 0..1. The three sizes are divisors and must not be zero.
        m(0, 0) = 2 / static_cast<E>(width);
        m(1, 1) = 2 / static_cast<E>(height);
        m(2, 2) = 1 / static_cast<E>(depth);
        step.kind = kind_of_scale(m(0, 0), m(1, 1), m(2, 2));
        step.uniform_scale = uniform_scale_of(m(0, 0), m(1, 1), m(2, 2));
        if (!perspective) return;

        // Makes w = 1 + z / depth. With depth 4, a point at z = 4 gets z = 1 and w = 2, which
        // divides to 0.5.
        m(2, 3) = m(2, 2);
        step.kind |= projective;
        step.uniform_scale = 0;
    });
}

// The template bodies are visible only in this source file, so callers elsewhere can link just the
// types instantiated here. A new builder template needs a line in this list.
#define INSTANTIATE_BUILDERS(T)                                                                 \
    template void VL_Matrix::rotate_x(T);                                                       \
    template void VL_Matrix::rotate_y(T);                                                       \
    template void VL_Matrix::rotate_z(T);                                                       \
    template void VL_Matrix::rotate(const VL_Basic_Vector<T>&, T);                              \
    template void VL_Matrix::scale(T, T, T);                                                    \
    template void VL_Matrix::shear_x(T, T);                                                     \
    template void VL_Matrix::shear_y(T, T);                                                     \
    template void VL_Matrix::shear_z(T, T);                                                     \
    template void VL_Matrix::translate(T, T, T);                                                \
    template void VL_Matrix::change_basis(const VL_Basic_Vector<T>&, const VL_Basic_Vector<T>&, \
                                          const VL_Basic_Vector<T>&);                           \
    template void VL_Matrix::project(T, T, T, bool)

INSTANTIATE_BUILDERS(float);
INSTANTIATE_BUILDERS(double);
