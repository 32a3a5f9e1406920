/*
 * Declares the implementation behind KxDbEllipse, which holds no fields of its own: centre, axes,
 * ratio and range are derived from the modeler's curve whenever they are asked for. Curve
 * operations such as breaking and extending override those of the base class, and the private
 * helpers keep parameters in range for them and for the setters.
 */
#pragma once

#include "database/solids/kernel/ellipses.h"
#include "database/solids/modeler_curve_impl.h"

class KxDbImpEllipse : public KxDbImpModelerCurve {
public:
    /* Returns a copy, so a change to it takes effect only through set(). */
    KxDbEllipseData data() const { return KxDbEllipseData::of(curve(), usesModeler()); }
    Ozra::ErrorStatus set(KxDbEllipseData data);
    KxGeVector3d minorAxis() const;
    Ozra::ErrorStatus setRadiusRatio(double ratio);
    Ozra::ErrorStatus setStartParam(double param);
    Ozra::ErrorStatus setEndParam(double param);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;

    bool isClosed() const override;
    /* True for an open arc as well, unlike isClosed(). */
    bool isPeriodic() const override { return true; }
    KxDb::Planarity planeData(KxGePoint3d& origin, KxGeVector3d& normal) const override;
    Ozra::ErrorStatus breakAt(double from, double to, std::unique_ptr<KxDbCurve>& second) override;
    Ozra::ErrorStatus extendEnd(bool atStart, double param) override;
    std::unique_ptr<KxDbSpline> splineCopy() const override;

    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus explode(EntitySet&) const override { return Ozra::eNotApplicable; }
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    void* newDefaultCurve() const override { return KxDbEllipseData().newCurve(usesModeler()); }
    double normalized(double param) const;
    /* Callers test isNull() first and order the two values; only finiteness is checked here. */
    Ozra::ErrorStatus setParams(double start, double end);
};
