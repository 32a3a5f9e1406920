#pragma once

#include "database/solids/modeler_curve_impl.h"

struct KxDbNurbsData {
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    double pointTolerance = kCurveResolution;
    double knotTolerance = kCurveResolution;
};

struct KxDbFitData {
    KxGePoint3dArray points;
    int degree = 0;
    double tolerance = 0;
    KxGeVector3d startTangent;
    KxGeVector3d endTangent;
    bool hasTangents = false;
};

enum KxDbSplineFlag : int32_t {
    kSplinePlanar = 1,
    /// Set together with kSplinePlanar.
    kSplineLinear = 2,
    /// Fitted through its points.
    kSplineExactFit = 4,
    /// Fitted near its points.
    kSplineToleranceFit = 8,
    kSplineRational = 16,
    kSplineClosed = 32,
    kSplinePeriodic = 64,
};

class KxDbImpSpline : public KxDbImpModelerCurve {
public:
    using KxDbImpModelerCurve::curve;
    /// Starts a change, and answers the curve to be changed.
    void*& curveToChange();

    /// What the curve is, as the bits of KxDbSplineFlag.
    int32_t flags() const;
    int degree() const;
    bool hasFitData() const;
    /// Whether the fit data lets the curve pass near its points, rather than through them.
    bool hasToleranceFit() const;
    KxDbNurbsData nurbsData() const;
    /// Has no points when the spline was not fitted.
    KxDbFitData fitData() const;
    Ozra::ErrorStatus setNurbsData(const KxDbNurbsData& data);
    Ozra::ErrorStatus setFitData(const KxDbFitData& data);
    Ozra::ErrorStatus purgeFitData();
    Ozra::ErrorStatus reverseCurve();

    bool isClosed() const override { return startPoint() == endPoint(); }
    bool isPeriodic() const override;
    KxDb::Planarity planeData(KxGePoint3d& origin, KxGeVector3d& normal) const override;
    Ozra::ErrorStatus breakAt(double from, double to, std::unique_ptr<KxDbCurve>& second) override;
    Ozra::ErrorStatus extendEnd(bool, double) override { return Ozra::eGeneralModelingFailure; }
    std::unique_ptr<KxDbSpline> splineCopy() const override;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    void* newDefaultCurve() const override;
    void trim(bool atEnd, double param);
    Ozra::ErrorStatus setFromGroups(KxDbDxfFiler* filer, KxDbNurbsData& nurbs, KxDbFitData& fit);
};
