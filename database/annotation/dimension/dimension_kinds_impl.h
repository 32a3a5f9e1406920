/*
 * Declares the data of the dimension kinds and the hooks through which they are filed and
 * transformed. Each kind builds on KxDbImpDimension and adds the points, lengths or angles that
 * define it. The macro declares the usual set of overrides; the rotated kind derives from the
 * aligned one and declares its overrides by hand, since it extends the inherited hooks and takes
 * over transformDefinition as it is.
 */
#pragma once

// The points of all kinds are in world coordinates, unless it is said otherwise.

#include "database/annotation/dimension/dimension_impl.h"
#include "database/include/dimension_kinds.h"

/// Closes the public section of a kind.
#define KXDB_DECLARE_DIMENSION_KIND()                                   \
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override; \
                                                                        \
protected:                                                              \
    void dwgInDefinition(KxDbDwgFiler* filer) override;                 \
    void dwgOutDefinition(KxDbDwgFiler* filer) const override;          \
    void transformDefinition(const KxGeMatrix3d& xform) override

class KxDbImpAlignedDimension : public KxDbImpDimension {
public:
    KxGePoint3d xLine1Point;
    KxGePoint3d xLine2Point;
    KxGePoint3d dimLinePoint;
    double oblique = 0;

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_DIMENSION_KIND();

    // The macro above has switched the access to protected, so this is open to derived classes but
    // not to outside callers. The rotated kind uses it to write the shared groups with its own
    // rotation and type.
    Ozra::ErrorStatus dxfOutLinear(KxDbDxfFiler* filer, double rotation, int type) const;
};

class KxDbImpRotatedDimension : public KxDbImpAlignedDimension {
public:
    // An angle within the plane of the dimension, so transformBy has to convert it whenever that
    // plane changes.
    double rotation = 0;

    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
    KXDB_DECLARE_LEGACY_FORM();

protected:
    void dwgInDefinition(KxDbDwgFiler* filer) override;
    void dwgOutDefinition(KxDbDwgFiler* filer) const override;
};

class KxDbImp2LineAngularDimension : public KxDbImpDimension {
public:
    // Being two-dimensional, it has a meaning only together with the normal and elevation of the
    // dimension. It must be converted through world coordinates when these change.
    KxGePoint2d planeArcPoint;  ///< like the text position
    KxGePoint3d xLine1Start;
    KxGePoint3d xLine1End;
    KxGePoint3d xLine2Start;
    KxGePoint3d xLine2End;

    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_DIMENSION_KIND();
};

class KxDbImp3PointAngularDimension : public KxDbImpDimension {
public:
    KxGePoint3d arcPoint;
    KxGePoint3d xLine1Point;
    KxGePoint3d xLine2Point;
    KxGePoint3d centerPoint;

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_DIMENSION_KIND();
};

class KxDbImpRadialDimension : public KxDbImpDimension {
public:
    KxGePoint3d center;
    KxGePoint3d chordPoint;
    double leaderLength = 0;

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_DIMENSION_KIND();
};

class KxDbImpDiametricDimension : public KxDbImpDimension {
public:
    KxGePoint3d chordPoint;
    KxGePoint3d farChordPoint;
    double leaderLength = 0;

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_DIMENSION_KIND();
};

class KxDbImpOrdinateDimension : public KxDbImpDimension {
public:
    // Test against kAlongY rather than kAlongX: a value such as 2 equals neither, and the DXF
    // writer treats it as X.
    static constexpr uint8_t kAlongY = 0;
    static constexpr uint8_t kAlongX = 1;

    KxGePoint3d origin;
    KxGePoint3d definingPoint;
    KxGePoint3d leaderEndPoint;
    uint8_t usingXAxis = kAlongX;  ///< a file may hold any value

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_DIMENSION_KIND();
};
