// The records of values: points, vectors, matrices, scales, tolerances, arrays, intervals and
// knot vectors.

#include "geometry/filing/records.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/scale.h"
#include "geometry/foundation/tolerance.h"
#include "geometry/splines/knot_vector.h"

using Records = KxGeFileIO::Records;

namespace {

/// The rows and columns of the two kinds of matrix.
constexpr unsigned kMatrix2dSize = 3;
constexpr unsigned kMatrix3dSize = 4;

template <class Matrix>
Ozra::ErrorStatus writeMatrix(Records::Writer writer, const Matrix& matrix, unsigned size) {
    for (unsigned row = 0; row < size; ++row) {
        for (unsigned col = 0; col < size; ++col) writer.item(matrix(row, col));
    }
    return writer.status();
}

// Read entry by entry, as the matrix is a plain value.
template <class Matrix>
Ozra::ErrorStatus readMatrix(Records::Reader reader, Matrix& matrix, unsigned size) {
    for (unsigned row = 0; row < size; ++row) {
        for (unsigned col = 0; col < size; ++col) reader.item(matrix(row, col));
    }
    return reader.status();
}

template <class Scale>
Ozra::ErrorStatus writeScale(Records::Writer writer, const Scale& scale, unsigned axes) {
    for (unsigned axis = 0; axis < axes; ++axis) writer.item(scale[axis]);
    return writer.status();
}

template <class Scale>
Ozra::ErrorStatus readScale(Records::Reader reader, Scale& scale, unsigned axes) {
    for (unsigned axis = 0; axis < axes; ++axis) reader.item(scale[axis]);
    return reader.status();
}

/// Bounded at each end as the two flags say, with both bound values as they were filed, also at
/// an open end.
KxGeInterval intervalFrom(double lower, double upper, bool boundedBelow, bool boundedAbove,
                          double tolerance) {
    KxGeInterval interval(lower, upper, tolerance);
    if (boundedBelow && boundedAbove) return interval;
    interval.set();
    if (boundedBelow) interval.setLower(lower);
    if (boundedAbove) interval.setUpper(upper);
    return interval;
}

}  // namespace

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGePoint2d& value,
                                        const KxGeLibVersion& version) {
    return writePoint2d(filer, value, version);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGePoint2d& value,
                                       const KxGeLibVersion& version) {
    return readPoint2d(filer, &value, version);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeVector2d& value,
                                        const KxGeLibVersion& version) {
    return writeVector2d(filer, value, version);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeVector2d& value,
                                       const KxGeLibVersion& version) {
    return readVector2d(filer, &value, version);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGePoint3d& value,
                                        const KxGeLibVersion& version) {
    return writePoint3d(filer, value, version);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGePoint3d& value,
                                       const KxGeLibVersion& version) {
    return readPoint3d(filer, &value, version);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeVector3d& value,
                                        const KxGeLibVersion& version) {
    return writeVector3d(filer, value, version);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeVector3d& value,
                                       const KxGeLibVersion& version) {
    return readVector3d(filer, &value, version);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeMatrix2d& value,
                                        const KxGeLibVersion& version) {
    return writeMatrix(Records::Writer(filer, version), value, kMatrix2dSize);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeMatrix2d& value,
                                       const KxGeLibVersion& version) {
    return readMatrix(Records::Reader(filer, version), value, kMatrix2dSize);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeMatrix3d& value,
                                        const KxGeLibVersion& version) {
    return writeMatrix(Records::Writer(filer, version), value, kMatrix3dSize);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeMatrix3d& value,
                                       const KxGeLibVersion& version) {
    return readMatrix(Records::Reader(filer, version), value, kMatrix3dSize);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeScale2d& value,
                                        const KxGeLibVersion& version) {
    return writeScale(Records::Writer(filer, version), value, 2);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeScale2d& value,
                                       const KxGeLibVersion& version) {
    return readScale(Records::Reader(filer, version), value, 2);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeScale3d& value,
                                        const KxGeLibVersion& version) {
    return writeScale(Records::Writer(filer, version), value, 3);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeScale3d& value,
                                       const KxGeLibVersion& version) {
    return readScale(Records::Reader(filer, version), value, 3);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeTol& value,
                                        const KxGeLibVersion& version) {
    return Records::Writer(filer, version)
        .item(value.equalPoint())
        .item(value.equalVector())
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeTol& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double equalPoint = 0;
    if (!reader.item(equalPoint).ok()) return reader.status();
    value.setEqualPoint(equalPoint);
    double equalVector = 0;
    if (!reader.item(equalVector).ok()) return reader.status();
    value.setEqualVector(equalVector);
    return Ozra::eOk;
}

#define KXGE_ARRAY_FIELDS(Array)                                                  \
    Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const Array& value, \
                                            const KxGeLibVersion& version) {      \
        return Records::writeArray(filer, value, version);                        \
    }                                                                             \
    Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, Array& value,        \
                                           const KxGeLibVersion& version) {       \
        return Records::readArray(filer, value, version);                         \
    }

KXGE_ARRAY_FIELDS(KxGePoint2dArray)
KXGE_ARRAY_FIELDS(KxGeVector2dArray)
KXGE_ARRAY_FIELDS(KxGePoint3dArray)
KXGE_ARRAY_FIELDS(KxGeVector3dArray)
KXGE_ARRAY_FIELDS(KxGeDoubleArray)
KXGE_ARRAY_FIELDS(KxGeIntArray)

#undef KXGE_ARRAY_FIELDS

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeInterval& value,
                                        const KxGeLibVersion& version) {
    double lower = 0;
    double upper = 0;
    value.getBounds(lower, upper);
    return Records::Writer(filer, version)
        .item(value.tolerance())
        .flag(value.isBoundedBelow())
        .flag(value.isBoundedAbove())
        .item(lower)
        .item(upper)
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeInterval& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double tolerance = 0;
    if (!reader.item(tolerance).ok()) return reader.status();
    value.setTolerance(tolerance);

    int boundedBelow = 0;
    int boundedAbove = 0;
    double lower = 0;
    double upper = 0;
    reader.flag(boundedBelow).flag(boundedAbove).item(lower).item(upper);
    if (!reader.ok()) return reader.status();
    value = intervalFrom(lower, upper, boundedBelow, boundedAbove, tolerance);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeKnotVector& value,
                                        const KxGeLibVersion& version) {
    Records::Writer writer(filer, version);
    writer.item(value.tolerance())
        .count(value.logicalLength())
        .count(value.physicalLength())
        .count(value.growLength());
    for (int i = 0; i < value.length(); ++i) writer.item(value[i]);
    return writer.status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeKnotVector& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double tolerance = 0;
    if (!reader.item(tolerance).ok()) return reader.status();
    value.setTolerance(tolerance);

    int32_t length = 0;
    int32_t physicalLength = 0;
    int32_t growLength = 0;
    reader.count(length).count(physicalLength).count(growLength);
    if (!reader.ok()) return reader.status();
    if (!Records::areSoundLengths(length, physicalLength, growLength)) return Ozra::eFilerError;

    KxGeDoubleArray knots;
    const Ozra::ErrorStatus status = Records::readElements(reader, length, knots);
    if (status != Ozra::eOk) return status;
    value.setLogicalLength(0);
    value.setPhysicalLength(physicalLength);
    value = knots;
    value.setGrowLength(growLength);
    return Ozra::eOk;
}
