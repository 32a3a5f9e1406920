#pragma once

#include "geometry/filing/filer.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/entity_id.h"
#include "geometry/foundation/lib_version.h"

class KxGeAugPolyline3d;
class KxGeBoundBlock2d;
class KxGeBoundBlock3d;
class KxGeBoundedPlane;
class KxGeCircArc2d;
class KxGeCircArc3d;
class KxGeCompositeCurve2d;
class KxGeCompositeCurve3d;
class KxGeCone;
class KxGeCubicSplineCurve2d;
class KxGeCubicSplineCurve3d;
class KxGeCurveBoundary;
class KxGeCurveCurveInt2d;
class KxGeCurveCurveInt3d;
class KxGeCylinder;
class KxGeEllipArc2d;
class KxGeEllipArc3d;
class KxGeEntity2d;
class KxGeEntity3d;
class KxGeExternalBoundedSurface;
class KxGeExternalCurve2d;
class KxGeExternalCurve3d;
class KxGeExternalSurface;
class KxGeInterval;
class KxGeKnotVector;
class KxGeLine2d;
class KxGeLine3d;
class KxGeLineSeg2d;
class KxGeLineSeg3d;
class KxGeMatrix2d;
class KxGeMatrix3d;
class KxGeNurbCurve2d;
class KxGeNurbCurve3d;
class KxGeNurbSurface;
class KxGeOffsetCurve2d;
class KxGeOffsetCurve3d;
class KxGeOffsetSurface;
class KxGePlane;
class KxGePointOnCurve2d;
class KxGePointOnCurve3d;
class KxGePointOnSurface;
class KxGePolyline2d;
class KxGePolyline3d;
class KxGePosition2d;
class KxGePosition3d;
class KxGeRay2d;
class KxGeRay3d;
class KxGeScale2d;
class KxGeScale3d;
class KxGeSphere;
class KxGeSurface;
class KxGeTol;
class KxGeTorus;

/// Every type that has a filed record, as a list that takes a macro of one argument.
#define KXGE_FILED_TYPES(X)       \
    X(KxGePoint2d)                \
    X(KxGeVector2d)               \
    X(KxGeMatrix2d)               \
    X(KxGeScale2d)                \
    X(KxGePoint2dArray)           \
    X(KxGeVector2dArray)          \
    X(KxGePoint3d)                \
    X(KxGeVector3d)               \
    X(KxGeMatrix3d)               \
    X(KxGeScale3d)                \
    X(KxGePoint3dArray)           \
    X(KxGeVector3dArray)          \
    X(KxGeTol)                    \
    X(KxGeInterval)               \
    X(KxGeKnotVector)             \
    X(KxGeDoubleArray)            \
    X(KxGeIntArray)               \
    X(KxGeCurveBoundary)          \
    X(KxGePosition2d)             \
    X(KxGePointOnCurve2d)         \
    X(KxGeLine2d)                 \
    X(KxGeLineSeg2d)              \
    X(KxGeRay2d)                  \
    X(KxGeCircArc2d)              \
    X(KxGeEllipArc2d)             \
    X(KxGeExternalCurve2d)        \
    X(KxGeCubicSplineCurve2d)     \
    X(KxGeNurbCurve2d)            \
    X(KxGeCompositeCurve2d)       \
    X(KxGeOffsetCurve2d)          \
    X(KxGePolyline2d)             \
    X(KxGePosition3d)             \
    X(KxGePointOnCurve3d)         \
    X(KxGePointOnSurface)         \
    X(KxGeLine3d)                 \
    X(KxGeRay3d)                  \
    X(KxGeLineSeg3d)              \
    X(KxGeCircArc3d)              \
    X(KxGeEllipArc3d)             \
    X(KxGeCubicSplineCurve3d)     \
    X(KxGeNurbCurve3d)            \
    X(KxGeCompositeCurve3d)       \
    X(KxGeOffsetCurve3d)          \
    X(KxGePolyline3d)             \
    X(KxGeAugPolyline3d)          \
    X(KxGeExternalCurve3d)        \
    X(KxGePlane)                  \
    X(KxGeBoundedPlane)           \
    X(KxGeCone)                   \
    X(KxGeCylinder)               \
    X(KxGeTorus)                  \
    X(KxGeExternalSurface)        \
    X(KxGeOffsetSurface)          \
    X(KxGeNurbSurface)            \
    X(KxGeExternalBoundedSurface) \
    X(KxGeSphere)                 \
    X(KxGeBoundBlock2d)           \
    X(KxGeBoundBlock3d)           \
    X(KxGeCurveCurveInt2d)        \
    X(KxGeCurveCurveInt3d)

/// Writes geometry as records of typed items through a filer, and reads them back. A record has no
/// length or type tag of its own: it is read back by the reader of the type that wrote it, with a
/// version for which the same items exist. Only a nested entity is preceded by its kind.
///
/// Every operation answers eOk or the first failure, which ends the record; the items written
/// before it stay written. A reader changes its target only after its last item, except where the
/// type's record is read item by item: the entries of matrices, scales and tolerances, the
/// tolerance of intervals and knot vectors, the parameter of points on curves and surfaces, the
/// items of offset curves, the box flag of bound blocks, and the reset and orientation of surfaces.
/// Values from the stream are not trusted: an unsound count or length, a kind without a record, or
/// nesting too deep ends the read with eFilerError or eNotImplemented, in time and memory bounded
/// by what was read. An entity read for a record that then fails is deleted.
///
/// The version is the format that the record was written in; readers of older formats read the
/// items that those held. The library never files a version by itself: a client that wants one
/// writes the version record ahead of its records.
class KxGeFileIO {
public:
#define KXGE_DECLARE_FIELDS(Type)                                           \
    static Ozra::ErrorStatus outFields(KxGeFiler* filer, const Type& value, \
                                       const KxGeLibVersion& version);      \
    static Ozra::ErrorStatus inFields(KxGeFiler* filer, Type& value, const KxGeLibVersion& version);
    KXGE_FILED_TYPES(KXGE_DECLARE_FIELDS)
#undef KXGE_DECLARE_FIELDS

    /// The version record: four version bytes and six zeros, ten UInt8 items. A read that fails
    /// keeps the bytes stored before the failure.
    static Ozra::ErrorStatus outFields(KxGeFiler* filer, const KxGeLibVersion& version);
    static Ozra::ErrorStatus inFields(KxGeFiler* filer, KxGeLibVersion& version);

    /// What the records are made of; defined only inside the filing code.
    struct Records;

private:
    static Ozra::ErrorStatus writeBoolean(KxGeFiler* filer, int value, const KxGeLibVersion&);
    static Ozra::ErrorStatus readBoolean(KxGeFiler* filer, int* value, const KxGeLibVersion&);
    static Ozra::ErrorStatus writeLong(KxGeFiler* filer, int32_t value, const KxGeLibVersion&);
    static Ozra::ErrorStatus readLong(KxGeFiler* filer, int32_t* value, const KxGeLibVersion&);
    static Ozra::ErrorStatus writeDouble(KxGeFiler* filer, double value, const KxGeLibVersion&);
    static Ozra::ErrorStatus readDouble(KxGeFiler* filer, double* value, const KxGeLibVersion&);
    static Ozra::ErrorStatus writePoint2d(KxGeFiler* filer, const KxGePoint2d& value,
                                          const KxGeLibVersion&);
    static Ozra::ErrorStatus readPoint2d(KxGeFiler* filer, KxGePoint2d* value,
                                         const KxGeLibVersion&);
    static Ozra::ErrorStatus writeVector2d(KxGeFiler* filer, const KxGeVector2d& value,
                                           const KxGeLibVersion&);
    static Ozra::ErrorStatus readVector2d(KxGeFiler* filer, KxGeVector2d* value,
                                          const KxGeLibVersion&);
    static Ozra::ErrorStatus writePoint3d(KxGeFiler* filer, const KxGePoint3d& value,
                                          const KxGeLibVersion&);
    static Ozra::ErrorStatus readPoint3d(KxGeFiler* filer, KxGePoint3d* value,
                                         const KxGeLibVersion&);
    static Ozra::ErrorStatus writeVector3d(KxGeFiler* filer, const KxGeVector3d& value,
                                           const KxGeLibVersion&);
    static Ozra::ErrorStatus readVector3d(KxGeFiler* filer, KxGeVector3d* value,
                                          const KxGeLibVersion&);

    /// The orientation item that opens every surface record.
    static Ozra::ErrorStatus writeKxGeSurface(KxGeFiler* filer, const KxGeSurface& surface,
                                              const KxGeLibVersion& version);
    static Ozra::ErrorStatus readKxGeSurface(KxGeFiler* filer, KxGeSurface& surface,
                                             const KxGeLibVersion& version);

    /// The record of a nested entity, chosen by its kind; the caller has written the kind.
    static Ozra::ErrorStatus writeKxGeEntity2d(KxGeFiler* filer, const KxGeEntity2d& entity,
                                               const KxGeLibVersion& version);
    static Ozra::ErrorStatus writeKxGeEntity3d(KxGeFiler* filer, const KxGeEntity3d& entity,
                                               const KxGeLibVersion& version);
    /// A new entity of the kind, which the caller owns, with the record read into it. It stays in
    /// `entity` also when its record fails; for a kind without a record `entity` is left as it was.
    static Ozra::ErrorStatus readKxGeEntity2d(KxGeFiler* filer, KxGeEntity2d*& entity,
                                              KxGe::EntityId id, const KxGeLibVersion& version);
    static Ozra::ErrorStatus readKxGeEntity3d(KxGeFiler* filer, KxGeEntity3d*& entity,
                                              KxGe::EntityId id, const KxGeLibVersion& version);
};
