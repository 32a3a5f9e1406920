/*
 * Implements the basic operations of a dense matrix stored row by row, building the matrix product
 * and the transpose from whole columns.
 */
#include "geometry/foundation/kernel/matrix.h"

#include <algorithm>

void NmMatrix::setSize(int rows, int cols) {
    m_rows = std::max(rows, 0);
    m_cols = std::max(cols, 0);
    // Both sizes must be set by now, because the offset of the row past the end, which is the
    // element count, uses the new column count.
    m_values.assign(offset(m_rows, 0), 0.0);
}

NmVector NmMatrix::column(int index) const {
    NmVector result(m_rows);
    for (int i = 0; i < m_rows; ++i) result[i] = value(i, index);
    return result;
}

void NmMatrix::setColumn(int index, const NmVector& values) {
    if (index < 0 || index >= m_cols || values.length() != m_rows) return;
    for (int i = 0; i < m_rows; ++i) at(i, index) = values[i];
}

void NmMatrix::addOuterProduct(const NmVector& v) {
    // The vector must be at least as long as the longer side of the matrix.
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_cols; ++j) at(i, j) += v[i] * v[j];
    }
}

NmVector NmMatrix::operator*(const NmVector& v) const {
    NmVector result(m_rows);
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_cols; ++j) result[i] += value(i, j) * v[j];
    }
    return result;
}

NmMatrix NmMatrix::operator*(const NmMatrix& right) const {
    NmMatrix result(m_rows, right.m_cols);
    // A column of the product is this matrix times the same column of the right one, whose row
    // count must equal this one's column count.
    for (int j = 0; j < right.m_cols; ++j) result.setColumn(j, *this * right.column(j));
    return result;
}

NmMatrix nmTranspose(const NmMatrix& matrix) {
    NmMatrix result(matrix.cols(), matrix.rows());
    for (int i = 0; i < matrix.rows(); ++i) result.setColumn(i, matrix.row(i));
    return result;
}

NmVector nmTransposeTimes(const NmMatrix& matrix, const NmVector& v) {
    NmVector result(matrix.cols());
    // Works on the columns directly, so no transposed matrix is built.
    for (int j = 0; j < matrix.cols(); ++j) result[j] = matrix.column(j).dot(v);
    return result;
}
