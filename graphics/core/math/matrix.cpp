// The forms of a matrix, and products.

#include "graphics/core/math/matrix.h"

#include <algorithm>

namespace {

template <class To, class From>
VL_Basic_General_Matrix<To> converted(const VL_Basic_General_Matrix<From>& matrix) {
    VL_Basic_General_Matrix<To> result;
    std::ranges::transform(matrix.elements, result.elements,
                           [](From element) { return static_cast<To>(element); });
    return result;
}

// The signed 3 x 3 determinant that is left without the given row and column, as a triple product
// in double precision.
template <class T>
double cofactor(const VL_Basic_General_Matrix<T>& m, int row, int column) {
    const auto minor_row = [&](int i) {
        // Indices from the omitted one on move up by one: without row 1, i = 0, 1, 2 reads rows 0,
        // 2, 3.
        const auto at = [&](int j) { return m(i + (i >= row), j + (j >= column)); };
        return VL_Vector_D{at(0), at(1), at(2)};
    };
    const double determinant = minor_row(0).dot(minor_row(1).cross(minor_row(2)));
    return (row + column) % 2 == 0 ? determinant : -determinant;
}

// Changes lengths only, not the angles between rows: with length 10, the row (0, 3, 4) becomes (0,
// 6, 8). The w column and the translation row stay as they are.
template <class T>
void scale_axes_to(VL_Basic_General_Matrix<T>& m, double length) {
    for (int row = 0; row < 3; ++row) {
        const double present = VL_Vector_D{m(row, 0), m(row, 1), m(row, 2)}.length();
        // A zero row has no direction to stretch, and would divide by zero.
        if (present == 0) continue;
        for (int column = 0; column < 3; ++column) {
            m(row, column) = static_cast<T>(m(row, column) * (length / present));
        }
    }
}

/// The adjugate, scaled so that its corner element is 1 unless that is 0. It is worked out in
/// double precision, where the determinant of a float matrix can neither vanish nor overflow.
VL_General_Matrix_D normalized_adjugate(const VL_General_Matrix_D& m) {
    VL_General_Matrix_D result;
    m.adjoin(result);
    // Scaling by 2 has the adjugate diagonal 4, 4, 4, 8; divided by 8 it is the true inverse 0.5,
    // 0.5, 0.5, 1.
    const double corner = result(3, 3);
    if (corner == 0) return result;
    for (double& element : result.elements) element /= corner;
    return result;
}

/// Stores a * b, scaled so that its corner element is 1, -1 or 0, and answers the factor.
template <class T>
T store_normalized_product(const VL_Basic_General_Matrix<T>& a, const VL_Basic_General_Matrix<T>& b,
                           VL_Basic_General_Matrix<T>& product) {
    a.multiply(b, product);
    // The absolute value keeps the sign of every w, which the comparison with w_limit depends on.
    const T corner = std::abs(product(3, 3));
    if (corner == 0 || corner == 1) return 1;
    product.scale_elements(1 / corner);
    // The axis rows shrank by this factor too, so the caller must multiply it into uniform_scale.
    return 1 / corner;
}

}  // namespace

template <class T>
void VL_Basic_General_Matrix<T>::scale_elements(T factor) {
    for (T& element : elements) element *= factor;
}

template <class T>
void VL_Basic_General_Matrix<T>::multiply(const VL_Basic_General_Matrix& other,
                                          VL_Basic_General_Matrix& out) const {
    // Built aside, so that out may be this matrix or the other factor.
    VL_Basic_General_Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double{(*this)(row, k)} * other(k, column);
            product(row, column) = static_cast<T>(sum);
        }
    }
    out = product;
}

template <class T>
void VL_Basic_General_Matrix<T>::adjoin(VL_Basic_General_Matrix& out) const {
    VL_Basic_General_Matrix adjugate;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Row and column are swapped because the adjugate is the transposed matrix of
            // cofactors.
            adjugate(row, column) = static_cast<T>(cofactor(*this, column, row));
        }
    }
    out = adjugate;
}

// The member definitions are in this file, so other files can link only against these two
// instantiations.
template struct VL_Basic_General_Matrix<float>;
template struct VL_Basic_General_Matrix<double>;

void VL_Matrix_Data::validate_double() {
    // Doubles already present are the master form, and widening the floats over them would lose
    // digits.
    if (!double_elements) double_elements = converted<double>(elements);
}

void VL_Matrix_Data::refresh_single() {
    if (double_elements) elements = converted<float>(*double_elements);
}

void VL_Matrix_Data::validate_adjoint() {
    // Always new data: a copy of this matrix may share the adjoint present, which must keep its
    // values. Its rows need not share one length, so its uniform scale is 0.
    adjoint = new VL_Matrix_Data;
    // The new data is already the identity, which is its own inverse.
    if (kind == identity) return;

    const VL_General_Matrix_D inverse =
        normalized_adjugate(double_elements.value_or(converted<double>(elements)));
    adjoint->elements = converted<float>(inverse);
    if (double_elements) adjoint->double_elements = inverse;
    adjoint->kind = general;
    adjoint->uniform_scale = 0;
}

// Pulls back the rounding drift in row lengths: after many rotations the scale is still 1, so a
// row of length 1.0001 returns to 1. With doubles present they are corrected first, and the floats
// follow from them.
void VL_Matrix_Data::orthogonalize() {
    if (uniform_scale == 0) return;
    if (double_elements) {
        scale_axes_to(*double_elements, uniform_scale);
        refresh_single();
    } else {
        scale_axes_to(elements, uniform_scale);
    }
}

VL_Matrix::VL_Matrix(const float* elements) : VL_Matrix() {
    const auto row = [elements](int i) {
        return VL_Vector{elements[4 * i], elements[4 * i + 1], elements[4 * i + 2]};
    };
    // The basis comes before the offset, since builders multiply on the right; the other way
    // round, the offset would itself be turned and scaled.
    change_basis(row(0), row(1), row(2));
    const VL_Vector offset = row(3);
    translate(offset.x, offset.y, offset.z);
}

VL_Matrix::VL_Matrix(const float (*rows)[4]) : VL_Matrix(reinterpret_cast<const float*>(rows)) {}

void VL_Matrix::reset() {
    VL_Matrix_Data& matrix = *modify();
    matrix.elements.set_identity();
    matrix.kind = VL_Matrix_Data::identity;
    matrix.uniform_scale = 1;
    matrix.invalidate_adjoint();
    // Doubles left behind would, as the master form, bring the old values back at the next
    // refresh.
    matrix.invalidate_double();
}

void VL_Matrix::multiply(const VL_Matrix& other, VL_Matrix& result) const {
    // An identity factor leaves the other matrix as it is, with no rounding and with its kind and
    // scale intact.
    if (other->kind == VL_Matrix_Data::identity) {
        result = *this;
        return;
    }
    if (data->kind == VL_Matrix_Data::identity) {
        result = other;
        return;
    }

    // Held, so that the factors stay as they are when the result is one of them.
    const VL_Matrix first = *this;
    const VL_Matrix second = other;
    VL_Matrix_Data& product = *result.modify();
    // The bits of both factors are joined, as either may move the product away from the identity:
    // scaled (1) and translated (4) give 5.
    product.kind = first->kind | second->kind;
    // Scales 2 and 3 give 6, while a 0 in either factor carries over and turns orthogonalize off.
    product.uniform_scale = first->uniform_scale * second->uniform_scale;
    if (first->double_elements || second->double_elements) {
        // The product is included only so that its optional holds a value to write into; its
        // contents are overwritten.
        for (VL_Matrix_Data* matrix : {first.data, second.data, &product})
            matrix->validate_double();
        product.uniform_scale *= store_normalized_product(
            *first->double_elements, *second->double_elements, *product.double_elements);
        // Needed even though orthogonalize refreshes too, because that returns early when the
        // scale is 0.
        product.refresh_single();
    } else {
        // The result may still hold doubles from its earlier value, and orthogonalize would take
        // those for the master form.
        product.invalidate_double();
        product.uniform_scale *=
            store_normalized_product(first->elements, second->elements, product.elements);
    }
    product.orthogonalize();
    product.invalidate_adjoint();
}

VL_Matrix operator*(const VL_Matrix& first, const VL_Matrix& second) {
    VL_Matrix product = first;
    first.multiply(second, product);
    return product;
}

VL_Adjoint_Matrix VL_Matrix::adjoint() const {
    // Filled on first request and kept in the data, even through a const matrix, until a change
    // drops it.
    if (!data->adjoint) data->validate_adjoint();
    return VL_Adjoint_Matrix(data->adjoint.data);
}
