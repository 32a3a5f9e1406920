#include "viewengine/bridge/converters/curve_converters.h"

#include "database/include/ellipse.h"
#include "database/include/spline.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/record_arrays.h"

using namespace tarvos;

namespace {

Vec3 pointToVec(const KxGePoint3d& point) {
    return toVec(point);
}

uint16_t splineFlags(bool isClosed, bool isPeriodic, bool isRational, bool isPlanar) {
    return (isClosed ? DWG_SPLINE_CLOSED : 0) | (isPeriodic ? DWG_SPLINE_PERIODIC : 0) |
           (isRational ? DWG_SPLINE_RATIONAL : 0) | (isPlanar ? DWG_SPLINE_PLANAR : 0);
}

}  // namespace

DwgEllipseConverter::DwgEllipseConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_ELLIPSE) {
    const auto& ellipse = source<KxDbEllipse>();
    m_record.header.extrusion = toVec(ellipse.normal());
    m_record.ellipse = {toVec(ellipse.center()), toVec(ellipse.majorAxis()), ellipse.radiusRatio(),
                        ellipse.startAngle(), ellipse.endAngle()};
    setCommonProperties();
}

int DwgEllipseConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    return viewEllipseDraw(m_view, &m_record);
}

DwgSplineConverter::DwgSplineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_SPLINE) {
    const auto& spline = source<KxDbSpline>();
    if (spline.hasFitData()) copyFitData();
    if (spline.numControlPoints() != 0) copyNurbsData();
    setCommonProperties();
}

void DwgSplineConverter::copyFitData() {
    const auto& stored = source<KxDbSpline>();
    DwgSpline& spline = m_record.spline;
    KxGePoint3dArray points;
    int degree = 0;
    bool hasTangents = false;
    KxGeVector3d startTangent;
    KxGeVector3d endTangent;
    const Ozra::ErrorStatus status = stored.getFitData(points, degree, spline.fitTolerance,
                                                       hasTangents, startTangent, endTangent);
    if (status != Ozra::eOk || points.length() == 0) return;

    const bool isClosed = points[0] == points[points.length() - 1];
    spline.degree = static_cast<uint16_t>(degree);
    spline.flags = splineFlags(isClosed, stored.isPeriodic(), false, stored.isPlanar());
    spline.startTangent = toVec(startTangent);
    spline.endTangent = toVec(endTangent);
    setRecordArray(spline.fitPoints, spline.fitPointCount, points, pointToVec);
}

void DwgSplineConverter::copyNurbsData() {
    const auto& stored = source<KxDbSpline>();
    DwgSpline& spline = m_record.spline;
    int degree = 0;
    bool isRational = false;
    bool isClosed = false;
    bool isPeriodic = false;
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    const Ozra::ErrorStatus status =
        stored.getNurbsData(degree, isRational, isClosed, isPeriodic, points, knots, weights,
                            spline.controlPointTolerance, spline.knotTolerance);
    if (status != Ozra::eOk) return;

    spline.degree = static_cast<uint16_t>(degree);
    spline.flags = splineFlags(isClosed, isPeriodic, isRational, stored.isPlanar());
    setRecordArray(spline.controlPoints, spline.controlPointCount, points, pointToVec);
    setRecordArray(spline.knots, spline.knotCount, knots);
    setRecordArray(spline.weights, spline.weightCount, weights);
}

int DwgSplineConverter::draw() {
    return viewSplineDraw(m_view, &m_record);
}
