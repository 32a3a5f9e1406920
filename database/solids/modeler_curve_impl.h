/*
 * Gives curve entities one shared set of queries, intersections and drawing over geometry held as
 * an untyped kernel pointer. A derived class supplies the pure virtual parts, such as the plane,
 * breaking, extending and the default curve, and the shared methods build on these and on the
 * parameter range: an end point, for one, is pointAt applied to startParam or endParam. The plain
 * methods answer a value directly, while their counterparts with a status can report that there is
 * no geometry. Intersections append to a list that the caller owns, and an Extension lengthens the
 * curve for the time of one such call.
 */
#pragma once

#include "database/solids/kernel/intersections.h"
#include "database/solids/modeler_geometry_impl.h"

class KxDbCurve;
class KxDbSpline;
class KxGiDrawPass;
class KxGiPrimitiveSink;

// Angles are in radians, since intersectWithArc adds two pi to startAngle for a full circle. A
// reference of almost no length turns the arc into the single point at center, and the radius and
// the angles are then not used.
struct KxDbArcDescription {
    double radius = 0;
    KxGePoint3d center;
    KxGeVector3d normal;
    KxGeVector3d reference;
    double startAngle = 0;
    double endAngle = 0;
};

/// What the spline and the ellipse share. Without geometry, an operation that answers a status
/// answers eDegenerateGeometry.
class KxDbImpModelerCurve : public KxDbImpModelerGeometry {
public:
    /// As a parameter of breakAt: beyond the curve's end.
    static constexpr double kUnbounded = 1e10;

    // With false the base makes no display cache and no subentity map; setGeometry can turn the
    // modeler on later and attaches both then.
    KxDbImpModelerCurve() : KxDbImpModelerGeometry(false) {}

    virtual bool isClosed() const = 0;
    virtual bool isPeriodic() const = 0;
    virtual KxDb::Planarity planeData(KxGePoint3d& origin, KxGeVector3d& normal) const = 0;
    /// Removes what lies between the parameters. Where that leaves two pieces, this keeps the
    /// first, and `second` gets the other.
    virtual Ozra::ErrorStatus breakAt(double from, double to,
                                      std::unique_ptr<KxDbCurve>& second) = 0;
    virtual Ozra::ErrorStatus extendEnd(bool atStart, double param) = 0;
    virtual std::unique_ptr<KxDbSpline> splineCopy() const = 0;

    bool isPlanar() const;
    double startParam() const;
    double endParam() const;
    // There is no status here to tell of missing geometry, so the intersections check isNull
    // before they come to this.
    KxGePoint3d startPoint() const { return pointAt(startParam()); }
    KxGePoint3d endPoint() const { return pointAt(endParam()); }
    double lengthBetween(double first, double second) const;
    double perimeter() const override { return lengthBetween(startParam(), endParam()); }
    // Returns the parameter and writes the curve's point there to foot. A caller that uses one
    // variable for both has to copy the input first, as getClosestPointInPlane does.
    double closestParam(const KxGePoint3d& point, KxGePoint3d& foot) const;

    Ozra::ErrorStatus getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const;
    Ozra::ErrorStatus getStartParam(double& param) const;
    Ozra::ErrorStatus getEndParam(double& param) const;
    Ozra::ErrorStatus getStartPoint(KxGePoint3d& point) const;
    Ozra::ErrorStatus getEndPoint(KxGePoint3d& point) const;
    Ozra::ErrorStatus evaluate(double param, KxGePoint3d& point, KxGeVector3d* first = nullptr,
                               KxGeVector3d* second = nullptr) const;
    Ozra::ErrorStatus getParamAtPoint(const KxGePoint3d& point, double& param) const;
    Ozra::ErrorStatus getDistAtParam(double param, double& distance) const;
    Ozra::ErrorStatus getParamAtDist(double distance, double& param) const;
    Ozra::ErrorStatus getParamAtDistFrom(double datum, double distance, double& param) const;
    Ozra::ErrorStatus getFirstDeriv(double param, KxGeVector3d& derivative) const;
    Ozra::ErrorStatus getSecondDeriv(double param, KxGeVector3d& derivative) const;
    Ozra::ErrorStatus getArea(double& area) const override;

    Ozra::ErrorStatus getOffsetCurves(double distance, KxDbVoidPtrArray& curves) const;
    Ozra::ErrorStatus getSpline(KxDbSpline*& spline) const;
    Ozra::ErrorStatus getSplitCurves(const KxGePoint3dArray& points,
                                     KxDbVoidPtrArray& curves) const;
    Ozra::ErrorStatus getSplitCurves(const KxGeDoubleArray& params, KxDbVoidPtrArray& curves) const;

    /// Measures inwards from the end that is nearer to `near`.
    Ozra::ErrorStatus getPointAtDistFromNearerEnd(const KxGePoint3d& near, double distance,
                                                  KxGePoint3d& point,
                                                  KxGeVector3d& derivative) const;
    // These three append records in which this curve is the first, and count them.
    Ozra::ErrorStatus intersectWithLine(KxGePoint3d from, KxGePoint3d to,
                                        KxDbCurveIntersectionList& list, int& count,
                                        bool extendThis, bool extendLine,
                                        const KxGeVector3d* normal) const;
    Ozra::ErrorStatus intersectWithArc(const KxDbArcDescription& arc,
                                       KxDbCurveIntersectionList& list, int& count, bool extendThis,
                                       bool fullCircle) const;
    /// With `reversed` it is the other curve that is extended.
    Ozra::ErrorStatus intersectWithCurve(const KxDbImpModelerCurve& other,
                                         KxDbCurveIntersectionList& list, int& count,
                                         bool extendThis, bool reversed) const;
    // With keepGuess, foot and param are inputs as well as results and must be set on entry;
    // otherwise the search begins at the curve's start.
    Ozra::ErrorStatus getPerpendicularFoot(const KxGePoint3d& point, KxGePoint3d& foot,
                                           double& param, bool keepGuess) const;
    Ozra::ErrorStatus getClosestPointInPlane(const KxGePoint3d& point, KxGePoint3d& foot,
                                             double& param, bool keepGuess) const;

    bool worldDraw(KxGiWorldDraw* draw) override;
    void viewportDraw(KxGiViewportDraw* draw) override;
    // Leaves the output pointer untouched, so a caller has to look at the status before using it.
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d&, KxDbEntity*&) const override {
        return Ozra::eNotSupported;
    }

protected:
    /// While it lives, a curve that can be extended has its whole length.
    class Extension {
    public:
        // isWanted lets a caller create the object unconditionally and leave the choice to a flag,
        // as the intersections do with extendThis. The object has to live across every use of the
        // longer curve, the reading of its bounds included.
        Extension(const KxDbImpModelerCurve& curve, bool isWanted, bool backwards = false);
        ~Extension();
        // Not copyable, because a copy would end the same extension a second time.
        Extension(const Extension&) = delete;
        Extension& operator=(const Extension&) = delete;

    private:
        // Held by reference, so the curve must outlive this object.
        const KxDbImpModelerCurve& m_curve;
        double m_start;
        double m_end;
        bool m_isExtended;
    };

    /// The geometry, which is made when there is none.
    void*& curve() const;
    // Supplies what curve() stores when there is no geometry. Being pure virtual, it cannot be
    // reached while this base class is still being constructed.
    virtual void* newDefaultCurve() const = 0;
    KxGePoint3d pointAt(double param) const;
    bool keepsStart(double from) const;
    bool keepsEnd(double to) const;

private:
    bool findOffsetNormal(KxGeVector3d& normal) const;
    Ozra::ErrorStatus appendPiecesOf(void* offset, KxDbVoidPtrArray& curves) const;
    // Returns how many records it added, 0 or 1. The line and arc intersections turn to it when
    // their operand has shrunk to a point.
    int intersectWithPoint(const KxGePoint3d& point, KxDbCurveIntersectionList& list) const;
    bool sharesPlane(const KxGePoint3d& from, const KxGePoint3d& to,
                     const KxGeVector3d& normal) const;
    void drawSamples(const KxGiDrawPass& draw, KxGiPrimitiveSink& sink, double share) const;
    bool showsFrame() const;
    void drawFrame(KxGiPrimitiveSink& sink) const;
};
