#include "database/solids/kernel/ellipses.h"

#include <algorithm>
#include <cmath>

#include "database/solids/modeler/entries.h"
#include "geometry/curves/elliptic_arc.h"

void* modelerCreateEllipse(bool useModeler, const KxGePoint3d& center, const KxGeVector3d& normal,
                           const KxGeVector3d& majorAxis, double ratio, double start, double end,
                           int option) {
    if (useModeler)
        return KxModeler::newEllipse(center, normal, majorAxis, ratio, start, end, option);
    modelerTrace(__func__);

    const double radius = majorAxis.length();
    if (!std::isfinite(radius + normal.length() + ratio + start + end)) return nullptr;
    if (normal.length() <= kCurveResolution || radius <= kCurveResolution) return nullptr;
    if (std::abs(start - end) <= kCurveResolution) return nullptr;
    if (std::abs(normal.normal().dotProduct(majorAxis)) / radius >= kCurveResolution)
        return nullptr;

    return new KxGeEllipArc3d(center, majorAxis, normal.crossProduct(majorAxis), radius,
                              radius * ratio, start, std::min(end, start + KxGe::kTwoPi));
}

void modelerSetRadiusRatio(void*& arc, double ratio, bool useModeler) {
    if (useModeler) return KxModeler::setRadiusRatio(arc, ratio);
    modelerTrace(__func__);
    auto& ellipse = nativeCurve<KxGeEllipArc3d>(arc);
    ellipse.setMinorRadius(ellipse.majorRadius() * ratio);
    modelerNormalizeRadiusRatio(arc, false);
}

void modelerNormalizeRadiusRatio(void*& arc, bool useModeler) {
    if (useModeler) return KxModeler::normalizeRadiusRatio(arc);
    modelerTrace(__func__);
    if (!arc || !(modelerGetEllipseRadiusRatio(arc, false) > 1)) return;

    auto& ellipse = nativeCurve<KxGeEllipArc3d>(arc);
    ellipse.set(ellipse.center(), ellipse.minorAxis(), -ellipse.majorAxis(), ellipse.minorRadius(),
                ellipse.majorRadius(), ellipse.startAng() - KxGe::kHalfPi,
                ellipse.endAng() - KxGe::kHalfPi);
}

Ozra::ErrorStatus modelerSetEllipseParam(void*& arc, double start, double end, bool useModeler) {
    if (useModeler) return KxModeler::setEllipseParams(arc, start, end);
    modelerTrace(__func__);
    nativeCurve<KxGeEllipArc3d>(arc).setAngles(start, end);
    return Ozra::eOk;
}

void modelerGetEllipseDefnData(void* arc, KxGePoint3d& center, KxGeVector3d& normal,
                               KxGeVector3d& majorAxis, double& ratio, double& start, double& end,
                               bool useModeler) {
    if (useModeler)
        return KxModeler::ellipseDefinition(arc, center, normal, majorAxis, ratio, start, end);
    modelerTrace(__func__);
    const auto& ellipse = nativeCurve<KxGeEllipArc3d>(arc);
    center = ellipse.center();
    normal = ellipse.normal();
    majorAxis = ellipse.majorAxis() * ellipse.majorRadius();
    ratio = ellipse.minorRadius() / ellipse.majorRadius();
    start = ellipse.startAng();
    end = ellipse.endAng();
}

void modelerGetEllipseMinorAxis(void* arc, KxGeVector3d& minorAxis, bool useModeler) {
    if (useModeler) return KxModeler::minorAxis(arc, minorAxis);
    modelerTrace(__func__);
    const auto& ellipse = nativeCurve<KxGeEllipArc3d>(arc);
    minorAxis = ellipse.minorAxis() * ellipse.minorRadius();
}

double modelerGetEllipseRadiusRatio(void* arc, bool useModeler) {
    if (useModeler) return KxModeler::radiusRatio(arc);
    modelerTrace(__func__);
    const auto& ellipse = nativeCurve<KxGeEllipArc3d>(arc);
    return ellipse.minorRadius() / ellipse.majorRadius();
}

KxDbEllipseData KxDbEllipseData::of(void* arc, bool useModeler) {
    KxDbEllipseData data;
    modelerGetEllipseDefnData(arc, data.center, data.normal, data.majorAxis, data.ratio, data.start,
                              data.end, useModeler);
    return data;
}
