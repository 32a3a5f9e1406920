// Points, vectors and planes through a matrix.

#include <array>
#include <type_traits>
#include <utility>

#include "graphics/core/math/matrix.h"

namespace {

/// Float input meets the single form. Double input meets the double form, when there is one.
template <class In, class Work>
void with_form(const VL_Matrix_Data& matrix, Work work) {
    // Both branches are compiled for every input type, so `work` must accept either form.
    if (std::is_same_v<In, double> && matrix.double_elements) {
        work(*matrix.double_elements);
    } else {
        work(matrix.elements);
    }
}

/// One coordinate under an affine matrix, with only the terms that `Kind` allows.
template <unsigned Kind, int Column>
float affine_coordinate(const VL_General_Matrix& m, const VL_Point& p, float coordinate) {
    // Kind and Column are template arguments, so these tests are settled at compile time and cost
    // nothing for each point.
    constexpr bool three_d = Kind & VL_Matrix_Data::three_d;
    if (Column == 2 && !three_d) return coordinate;

    double sum = coordinate;
    // The skewed sum already includes the diagonal entry, so scaled matters only without it. For
    // scaled and translated, x = 3 with m(0, 0) = 2 and m(3, 0) = 5 gives 11. The sum stays double
    // and is rounded once at the end.
    if (Kind & VL_Matrix_Data::skewed) {
        sum = double{m(0, Column)} * p.x + double{m(1, Column)} * p.y;
        if (three_d) sum += double{m(2, Column)} * p.z;
    } else if (Kind & VL_Matrix_Data::scaled) {
        sum *= m(Column, Column);
    }
    if (Kind & VL_Matrix_Data::translated) sum += m(3, Column);
    return static_cast<float>(sum);
}

/// The matrix comes by value, so that it stays in registers while `out` is written.
template <unsigned Kind>
void transform_affine(VL_General_Matrix m, int count, const VL_Point* in, VL_Point* out) {
    for (int i = 0; i < count; ++i) {
        // The point is copied whole before the output is written, so `in` and `out` may be the
        // same array.
        const VL_Point p = in[i];
        out[i] = {affine_coordinate<Kind, 0>(m, p, p.x), affine_coordinate<Kind, 1>(m, p, p.y),
                  affine_coordinate<Kind, 2>(m, p, p.z)};
    }
}

// Entry k of the table is the loop compiled for kind k, so a kind can be used directly as the
// index.
template <unsigned... Kinds>
constexpr auto affine_paths(std::integer_sequence<unsigned, Kinds...>) {
    return std::array{&transform_affine<Kinds>...};
}

/// One loop for each kind that is not projective.
constexpr auto kAffinePaths =
    affine_paths(std::make_integer_sequence<unsigned, VL_Matrix_Data::projective>());

// Applies the full 4x4 matrix, so it also serves double input under affine matrices, where w comes
// out as 1.
template <class Form, class In, class Out>
void transform_projective(const Form& m, int count, const VL_Basic_Point<In>* in,
                          VL_Basic_Point<Out>* out, float* w, float w_limit) {
    for (int i = 0; i < count; ++i) {
        const VL_Point_D p = in[i].template as<double>();
        // Each coordinate and w is rounded to the precision of the input before the division.
        const auto column = [&](int j) {
            return static_cast<In>(m(0, j) * p.x + m(1, j) * p.y + m(2, j) * p.z + m(3, j));
        };
        const In weight = column(3);
        // The caller tells from the float w whether the point was divided, so that decides.
        const auto reported = static_cast<float>(weight);
        // A point at or below the limit keeps its undivided coordinates. With a limit of 0, x = 6
        // and w = 2 give 3, but x = 6 and w = -1 stay 6.
        const double factor = reported > w_limit ? 1.0 / weight : 1.0;
        const VL_Point_D result{column(0) * factor, column(1) * factor, column(2) * factor};
        out[i] = result.as<Out>();
        if (w) w[i] = reported;
    }
}

template <class Form>
double row_product(const Form& m, int row, const VL_Vector_D& v) {
    return VL_Vector_D{m(row, 0), m(row, 1), m(row, 2)}.dot(v);
}

// Multiplies rows, not columns, by the vector, so m acts as its transpose. Row 3 is not used, and
// a translation has no effect.
template <class Form>
VL_Vector_D transposed_product(const Form& m, const VL_Vector_D& v) {
    return {row_product(m, 0, v), row_product(m, 1, v), row_product(m, 2, v)};
}

template <class Out, class Form, class In>
VL_Basic_Plane<Out> transformed_plane(const Form& m, const VL_Basic_Plane<In>& plane) {
    const auto row = [&](int i) {
        // For planes to follow points sent through a matrix, m must be the inverse of that matrix.
        // Moving points by 5 along z puts -5 in m(3, 2) of the inverse, and the plane (0, 0, 1, 0)
        // becomes (0, 0, 1, -5).
        return row_product(m, i, {plane.a, plane.b, plane.c}) + double{m(i, 3)} * plane.d;
    };
    const VL_Vector_D normal{row(0), row(1), row(2)};
    const double length = normal.length();
    // One factor scales the normal and d alike, which keeps the plane in place: (0, 0, 2, 6)
    // becomes (0, 0, 1, 3). A zero normal gives an all-zero plane instead of a division by zero.
    const double factor = length != 0 ? 1 / length : 0;
    const VL_Basic_Vector<Out> unit = (normal * factor).as<Out>();
    return {unit.x, unit.y, unit.z, static_cast<Out>(row(3) * factor)};
}

}  // namespace

template <class In, class Out>
void VL_Matrix_Data::transform(int count, const VL_Basic_Point<In>* in, VL_Basic_Point<Out>* out,
                               float* w, float w_limit) const {
    // The affine loops take float points only, so this branch must not be compiled for double
    // input.
    if constexpr (std::is_same_v<In, float>) {
        // Projective has to stay the highest flag: then every kind below it has an entry in the
        // table, and every kind that includes it goes to the full product.
        if (kind < projective) {
            kAffinePaths[kind](elements, count, in, out);
            // An affine matrix leaves w at 1, so nothing is divided and w_limit plays no part.
            if (w) std::fill_n(w, count, 1.0f);
            return;
        }
    }
    with_form<In>(*this,
                  [&](const auto& m) { transform_projective(m, count, in, out, w, w_limit); });
}

template <class In, class Out>
void VL_Matrix_Data::transform(int count, const VL_Basic_Vector<In>* in,
                               VL_Basic_Vector<Out>* out) const {
    with_form<In>(*this, [&](const auto& m) {
        for (int i = 0; i < count; ++i) {
            const VL_Vector_D product = transposed_product(m, in[i].template as<double>());
            // The product is rounded to the input's precision before it is normalized, and only
            // then converted to the output type.
            out[i] = product.as<In>().normalized().template as<Out>();
        }
    });
}

template <class In, class Out>
void VL_Matrix_Data::transform(int count, const VL_Basic_Plane<In>* in,
                               VL_Basic_Plane<Out>* out) const {
    with_form<In>(*this, [&](const auto& m) {
        for (int i = 0; i < count; ++i) out[i] = transformed_plane<Out>(m, in[i]);
    });
}

// Float points come only with float output, which lets the affine path pass `out` on without
// conversion.
template void VL_Matrix_Data::transform(int, const VL_Point*, VL_Point*, float*, float) const;
template void VL_Matrix_Data::transform(int, const VL_Point_D*, VL_Point*, float*, float) const;
template void VL_Matrix_Data::transform(int, const VL_Point_D*, VL_Point_D*, float*, float) const;
template void VL_Matrix_Data::transform(int, const VL_Vector*, VL_Vector*) const;
template void VL_Matrix_Data::transform(int, const VL_Vector_D*, VL_Vector*) const;
template void VL_Matrix_Data::transform(int, const VL_Vector_D*, VL_Vector_D*) const;
template void VL_Matrix_Data::transform(int, const VL_Plane*, VL_Plane*) const;
template void VL_Matrix_Data::transform(int, const VL_Plane_D*, VL_Plane*) const;
template void VL_Matrix_Data::transform(int, const VL_Plane_D*, VL_Plane_D*) const;
