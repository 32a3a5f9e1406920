/*
 * Declares a curve entity that can be described in two ways: by degree, control points, knots and
 * weights, or by the points it was fitted through. The first group of methods reads and edits the
 * NURBS definition, the second the optional fit data. Constructors cannot return a status, so
 * callers test the new object with isNull, while later edits report through Ozra::ErrorStatus.
 */
#pragma once

#include "database/include/modeler_curve.h"
#include "geometry/foundation/constants.h"

class KxDbImpSpline;

/// A NURBS curve, which may remember the points that it was fitted through. A bad index or
/// definition gives eGeneralModelingFailure; a constructor then leaves the spline null.
class KxDbSpline : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbSpline, KxDbImpSpline);

    KxDbSpline();
    // Takes an order, which is the degree plus one: the default 4 gives a cubic, degree 3. The fit
    // data methods below take a degree instead. Explicit, because the defaults would otherwise let
    // a bare point array convert to a spline.
    explicit KxDbSpline(const KxGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0);
    /// A zero tangent leaves that end free.
    KxDbSpline(const KxGePoint3dArray& fitPoints, const KxGeVector3d& startTangent,
               const KxGeVector3d& endTangent, int order = 4, double fitTolerance = 0);
    // For a spline that is not periodic, the usual NURBS rule is knots = control points + degree +
    // 1: a cubic with 4 control points has 8 knots.
    KxDbSpline(int degree, bool rational, bool closed, bool periodic,
               const KxGePoint3dArray& controlPoints, const KxGeDoubleArray& knots,
               const KxGeDoubleArray& weights, double controlPointTolerance = 0,
               double knotTolerance = 0);
    /// In the shape of an elliptical arc.
    KxDbSpline(const KxGePoint3d& center, const KxGeVector3d& unitNormal,
               const KxGeVector3d& majorAxis, double radiusRatio, double startAngle = 0,
               double endAngle = KxGe::kTwoPi);

    // The one sign that a constructor was given a bad definition.
    bool isNull() const;
    bool isRational() const;
    int degree() const;
    Ozra::ErrorStatus elevateDegree(int degree);

    int numControlPoints() const;
    Ozra::ErrorStatus getControlPointAt(int index, KxGePoint3d& point) const;
    Ozra::ErrorStatus setControlPointAt(int index, const KxGePoint3d& point);
    /// -1 for a bad index, and for a spline that is not rational.
    double weightAt(int index) const;
    // A weight read with weightAt must be checked for -1 before it is passed on here.
    Ozra::ErrorStatus setWeightAt(int index, double weight);
    // Knot insertion adds a control point without changing the shape, so control point indices
    // obtained earlier may no longer fit.
    Ozra::ErrorStatus insertKnot(double param);
    Ozra::ErrorStatus reverseCurve();
    // The outputs stand in the order of setNurbsData's parameters, so a definition can be read,
    // changed and written back whole.
    Ozra::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   KxGePoint3dArray& controlPoints, KxGeDoubleArray& knots,
                                   KxGeDoubleArray& weights, double& controlPointTolerance,
                                   double& knotTolerance) const;
    Ozra::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const KxGePoint3dArray& controlPoints,
                                   const KxGeDoubleArray& knots, const KxGeDoubleArray& weights,
                                   double controlPointTolerance, double knotTolerance);

    // Ask this before getFitData, which has nothing to deliver for a spline made from control
    // points alone.
    bool hasFitData() const;
    int numFitPoints() const;
    Ozra::ErrorStatus getFitPointAt(int index, KxGePoint3d& point) const;
    Ozra::ErrorStatus setFitPointAt(int index, const KxGePoint3d& point);
    Ozra::ErrorStatus insertFitPointAt(int index, const KxGePoint3d& point);
    Ozra::ErrorStatus removeFitPointAt(int index);
    double fitTolerance() const;
    Ozra::ErrorStatus setFitTol(double tolerance);
    Ozra::ErrorStatus getFitTangents(KxGeVector3d& start, KxGeVector3d& end) const;
    Ozra::ErrorStatus setFitTangents(const KxGeVector3d& start, const KxGeVector3d& end);
    /// Answers eNotApplicable without fit data.
    Ozra::ErrorStatus getFitData(KxGePoint3dArray& points, int& degree, double& tolerance,
                                 bool& hasTangents, KxGeVector3d& startTangent,
                                 KxGeVector3d& endTangent) const;
    // Takes a degree, so 3 for a cubic where the constructors take 4. Unlike getFitData it has no
    // hasTangents flag.
    Ozra::ErrorStatus setFitData(const KxGePoint3dArray& points, int degree, double tolerance,
                                 const KxGeVector3d& startTangent, const KxGeVector3d& endTangent);
    Ozra::ErrorStatus purgeFitData();
    Ozra::ErrorStatus updateFitData();

    KXDB_DECLARE_MODELER_CURVE();
};
