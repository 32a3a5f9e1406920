#pragma once

// The kinds of dimension. Each adds the points, in world coordinates, that define what it measures.

#include "database/include/dimension.h"

class KxDbImp2LineAngularDimension;
class KxDbImp3PointAngularDimension;
class KxDbImpAlignedDimension;
class KxDbImpDiametricDimension;
class KxDbImpOrdinateDimension;
class KxDbImpRadialDimension;
class KxDbImpRotatedDimension;

/// The distance between two points, along the line that joins them.
class KxDbAlignedDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDbAlignedDimension, KxDbImpAlignedDimension);

    KxDbAlignedDimension();
    KxDbAlignedDimension(const KxGePoint3d& xLine1Point, const KxGePoint3d& xLine2Point,
                         const KxGePoint3d& dimLinePoint, const char* text = nullptr,
                         KxDbObjectId style = {});

    KxGePoint3d xLine1Point() const;
    Ozra::ErrorStatus setXLine1Point(const KxGePoint3d& point);
    KxGePoint3d xLine2Point() const;
    Ozra::ErrorStatus setXLine2Point(const KxGePoint3d& point);
    KxGePoint3d dimLinePoint() const;
    Ozra::ErrorStatus setDimLinePoint(const KxGePoint3d& point);
    double oblique() const;
    Ozra::ErrorStatus setOblique(double angle);

protected:
    explicit KxDbAlignedDimension(KxDbSystemInternals* internals) : KxDbDimension(internals) {}
};

/// The distance between two points in a given direction of the dimension's plane.
class KxDbRotatedDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDbRotatedDimension, KxDbImpRotatedDimension);

    KxDbRotatedDimension();
    KxDbRotatedDimension(double rotation, const KxGePoint3d& xLine1Point,
                         const KxGePoint3d& xLine2Point, const KxGePoint3d& dimLinePoint,
                         const char* text = nullptr, KxDbObjectId style = {});

    KxGePoint3d xLine1Point() const;
    Ozra::ErrorStatus setXLine1Point(const KxGePoint3d& point);
    KxGePoint3d xLine2Point() const;
    Ozra::ErrorStatus setXLine2Point(const KxGePoint3d& point);
    KxGePoint3d dimLinePoint() const;
    Ozra::ErrorStatus setDimLinePoint(const KxGePoint3d& point);
    double oblique() const;
    Ozra::ErrorStatus setOblique(double angle);
    double rotation() const;
    Ozra::ErrorStatus setRotation(double angle);

protected:
    explicit KxDbRotatedDimension(KxDbSystemInternals* internals) : KxDbDimension(internals) {}
};

/// The angle between two lines. The arc point shares its elevation with the text position.
class KxDb2LineAngularDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDb2LineAngularDimension, KxDbImp2LineAngularDimension);

    KxDb2LineAngularDimension();
    KxDb2LineAngularDimension(const KxGePoint3d& xLine1Start, const KxGePoint3d& xLine1End,
                              const KxGePoint3d& xLine2Start, const KxGePoint3d& xLine2End,
                              const KxGePoint3d& arcPoint, const char* text = nullptr,
                              KxDbObjectId style = {});

    KxGePoint3d arcPoint() const;
    Ozra::ErrorStatus setArcPoint(const KxGePoint3d& point);
    KxGePoint3d xLine1Start() const;
    Ozra::ErrorStatus setXLine1Start(const KxGePoint3d& point);
    KxGePoint3d xLine1End() const;
    Ozra::ErrorStatus setXLine1End(const KxGePoint3d& point);
    KxGePoint3d xLine2Start() const;
    Ozra::ErrorStatus setXLine2Start(const KxGePoint3d& point);
    KxGePoint3d xLine2End() const;
    Ozra::ErrorStatus setXLine2End(const KxGePoint3d& point);

protected:
    explicit KxDb2LineAngularDimension(KxDbSystemInternals* internals) : KxDbDimension(internals) {}
};

/// The angle between two points, seen from a third.
class KxDb3PointAngularDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDb3PointAngularDimension, KxDbImp3PointAngularDimension);

    KxDb3PointAngularDimension();
    KxDb3PointAngularDimension(const KxGePoint3d& centerPoint, const KxGePoint3d& xLine1Point,
                               const KxGePoint3d& xLine2Point, const KxGePoint3d& arcPoint,
                               const char* text = nullptr, KxDbObjectId style = {});

    KxGePoint3d arcPoint() const;
    Ozra::ErrorStatus setArcPoint(const KxGePoint3d& point);
    KxGePoint3d xLine1Point() const;
    Ozra::ErrorStatus setXLine1Point(const KxGePoint3d& point);
    KxGePoint3d xLine2Point() const;
    Ozra::ErrorStatus setXLine2Point(const KxGePoint3d& point);
    KxGePoint3d centerPoint() const;
    Ozra::ErrorStatus setCenterPoint(const KxGePoint3d& point);

protected:
    explicit KxDb3PointAngularDimension(KxDbSystemInternals* internals)
        : KxDbDimension(internals) {}
};

/// The radius of an arc or a circle.
class KxDbRadialDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDbRadialDimension, KxDbImpRadialDimension);

    KxDbRadialDimension();
    KxDbRadialDimension(const KxGePoint3d& center, const KxGePoint3d& chordPoint,
                        double leaderLength, const char* text = nullptr, KxDbObjectId style = {});

    double leaderLength() const;
    Ozra::ErrorStatus setLeaderLength(double length);
    KxGePoint3d center() const;
    Ozra::ErrorStatus setCenter(const KxGePoint3d& point);
    KxGePoint3d chordPoint() const;
    Ozra::ErrorStatus setChordPoint(const KxGePoint3d& point);

protected:
    explicit KxDbRadialDimension(KxDbSystemInternals* internals) : KxDbDimension(internals) {}
};

/// The diameter of an arc or a circle.
class KxDbDiametricDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDbDiametricDimension, KxDbImpDiametricDimension);

    KxDbDiametricDimension();
    KxDbDiametricDimension(const KxGePoint3d& chordPoint, const KxGePoint3d& farChordPoint,
                           double leaderLength, const char* text = nullptr,
                           KxDbObjectId style = {});

    double leaderLength() const;
    Ozra::ErrorStatus setLeaderLength(double length);
    KxGePoint3d chordPoint() const;
    Ozra::ErrorStatus setChordPoint(const KxGePoint3d& point);
    KxGePoint3d farChordPoint() const;
    Ozra::ErrorStatus setFarChordPoint(const KxGePoint3d& point);

protected:
    explicit KxDbDiametricDimension(KxDbSystemInternals* internals) : KxDbDimension(internals) {}
};

/// One coordinate of a point, measured from an origin that no transform moves.
class KxDbOrdinateDimension : public KxDbDimension {
    KXDB_DECLARE_MEMBERS(KxDbOrdinateDimension, KxDbImpOrdinateDimension);

    KxDbOrdinateDimension();
    KxDbOrdinateDimension(bool useXAxis, const KxGePoint3d& definingPoint,
                          const KxGePoint3d& leaderEndPoint, const char* text = nullptr,
                          KxDbObjectId style = {});

    bool isUsingXAxis() const;
    bool isUsingYAxis() const;
    Ozra::ErrorStatus useXAxis();
    Ozra::ErrorStatus useYAxis();
    KxGePoint3d origin() const;
    Ozra::ErrorStatus setOrigin(const KxGePoint3d& point);
    KxGePoint3d definingPoint() const;
    Ozra::ErrorStatus setDefiningPoint(const KxGePoint3d& point);
    KxGePoint3d leaderEndPoint() const;
    Ozra::ErrorStatus setLeaderEndPoint(const KxGePoint3d& point);

protected:
    explicit KxDbOrdinateDimension(KxDbSystemInternals* internals) : KxDbDimension(internals) {}
};
