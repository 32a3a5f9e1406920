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

class KxDbImpSpline : public KxDbImpModelerCurve {
public:
    using KxDbImpModelerCurve::curve;
    /// Starts a change, and answers the curve to be changed.
    void*& curveToChange();

    int degree() const;
    bool hasFitData() const;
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
