/*
 * Implements the 3D polyline's state, drawing and filing. Unlike the 2D form it keeps only a type
 * and a closed mark; DXF flags and curve type are derived from these when writing and turned back
 * into them when reading. Geometry lives in the vertex sub-entities, which extents, transformation
 * and drawing reach by walking them. A spline is drawn through its fit vertices, with its control
 * vertices as an optional frame.
 */
#include "database/entities/polyline_3d_impl.h"

#include "database/entities/entity_drawing.h"
#include "database/entities/polyline_groups.h"
#include "database/include/database.h"

namespace Group = KxDbPolylineGroup;

namespace {

constexpr char kSubclass[] = "KxDb3dPolyline";

}  // namespace

void KxDbImp3dPolyline::construct(KxDb::Poly3dType type, const KxGePoint3dArray& points,
                                  bool closed) {
    setPolyType(type);
    // Both setters record the modification before the first vertex is appended.
    setClosed(closed);
    for (const KxGePoint3d& point : points) appendSubEntity(new KxDb3dPolylineVertex(point));
}

void KxDbImp3dPolyline::setPolyType(KxDb::Poly3dType type) {
    recordModified();
    m_type = type;
}

void KxDbImp3dPolyline::setClosed(bool closed) {
    recordModified();
    m_isClosed = closed;
}

Ozra::ErrorStatus KxDbImp3dPolyline::ensureTwoVertices() {
    return addMissingVertices(KxDb3dPolylineVertex::desc(), false);
}

Ozra::ErrorStatus KxDbImp3dPolyline::getGeomExtents(KxDbExtents& extents) const {
    // Uses the walk that reads what opens, so the extents cover the vertices that can be read.
    return forEach<KxDb3dPolylineVertex>(Walk::kReadWhatOpens,
                                         [&](const KxDb3dPolylineVertex& vertex) {
                                             extents.addPoint(vertex.position());
                                             return Ozra::eOk;
                                         });
}

Ozra::ErrorStatus KxDbImp3dPolyline::transformBy(const KxGeMatrix3d& xform) {
    return transformVertices(xform);
}

bool KxDbImp3dPolyline::worldDraw(KxGiWorldDraw* draw) {
    const KxDbDatabase* drawing = kxdbDrawnDatabase(draw->context(), *this);
    kxdbSetContinuous(draw->subEntityTraits(), drawing);
    if (isSpline()) {
        // A spline keeps its fit and control vertices in one sequence, so they have to be drawn as
        // separate chains. The control chain needs a drawing with splframe on.
        drawChain(*draw, KxDb::k3dFitVertex);
        if (drawing && drawing->splframe()) drawChain(*draw, KxDb::k3dControlVertex);
    } else {
        // With no type given, the vertices of a simple polyline are all joined in order.
        drawChain(*draw, std::nullopt);
    }
    return true;
}

void KxDbImp3dPolyline::drawChain(KxGiWorldDraw& draw,
                                  std::optional<KxDb::Vertex3dType> type) const {
    std::vector<KxGePoint3d> points;
    const auto status =
        forEach<KxDb3dPolylineVertex>(Walk::kRead, [&](const KxDb3dPolylineVertex& vertex) {
            if (!type || vertex.vertexType() == *type) points.push_back(vertex.position());
            return Ozra::eOk;
        });
    // Closes the chain by repeating its first point: A, B, C becomes A, B, C, A and gives three
    // segments. After a failed walk the chain stays open, as its last point need not be the true
    // end, but the points gathered so far are still drawn.
    if (m_isClosed && status == Ozra::eOk && !points.empty()) points.push_back(points.front());
    // Each segment is a polyline of two points of its own. Starting at 1 means that an empty chain
    // or a single point draws nothing.
    for (size_t i = 1; i < points.size(); ++i) draw.geometry().polyline(2, &points[i - 1], nullptr);
}

Ozra::ErrorStatus KxDbImp3dPolyline::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // Type and closed mark are one byte each, in the order dwgOutFields writes them; they must be
    // consumed before the sub-entities.
    m_type = static_cast<KxDb::Poly3dType>(filer->next<uint8_t>());
    m_isClosed = filer->next<uint8_t>() != 0;
    // Only a file filer triggers the repair of a polyline with too few vertices.
    if (dwgInSubEntities(filer) == Ozra::eOk && filer->filerType() == KxDb::kFilerFile)
        ensureTwoVertices();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImp3dPolyline::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    filer->write(static_cast<uint8_t>(m_type), uint8_t{m_isClosed});
    return dwgOutSubEntities(filer);
}

Ozra::ErrorStatus KxDbImp3dPolyline::dxfInFields(KxDbDxfFiler* filer) {
    // Stands in for a missing flags group: the polyline is then open and simple.
    int16_t flags = Group::k3dPolyline;
    int16_t curveType = Group::kNoCurve;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfFlags:
                flags = groups->value.int16;
                break;
            case Group::kCurveType:
                curveType = groups->value.int16;
                break;
            // These groups are accepted and ignored, because a 3D polyline has no elevation,
            // widths or normal to store them in. dxfOutFields writes several of them with fixed
            // values.
            case KxDb::kDxfPoint:
            case Group::kStartWidth:
            case Group::kEndWidth:
            case KxDb::kDxfEntitiesFollow:
            case KxDb::kDxfNormal:
                break;
            default:
                if (!Group::isMeshValue(groups->code)) return groups.reject();
        }
    }
    if (!groups.isComplete()) return groups.status();

    m_isClosed = (flags & Group::kClosed) != 0;
    // Without the spline flag a curve type has no effect, so a stray one cannot turn a simple
    // polyline into a spline. A curve type outside the three tested below leaves m_type as it was.
    if (!(flags & Group::kSplineFit)) curveType = Group::kNoCurve;
    if (curveType == Group::kNoCurve) m_type = KxDb::k3dSimplePoly;
    if (curveType == Group::kQuadratic) m_type = KxDb::k3dQuadSplinePoly;
    if (curveType == Group::kCubic) m_type = KxDb::k3dCubicSplinePoly;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImp3dPolyline::dxfOutFields(KxDbDxfFiler* filer) const {
    // Rebuilt from m_type and m_isClosed on each write, so other flag bits met in reading are not
    // written back.
    int32_t flags = Group::k3dPolyline;
    if (isSpline()) flags |= Group::kSplineFit;
    if (m_isClosed) flags |= Group::kClosed;
    int32_t curveType = Group::kNoCurve;
    // isSpline admits just two types, so whatever is not quadratic here is cubic.
    if (isSpline())
        curveType = m_type == KxDb::k3dQuadSplinePoly ? Group::kQuadratic : Group::kCubic;

    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(KxDb::kDxfEntitiesFollow, 1);
    filer->write(KxDb::kDxfPoint, KxGePoint3d::kOrigin);
    filer->write(KxDb::kDxfFlags, flags);
    filer->writeOptional(Group::kStartWidth, 0.0, 0.0);
    filer->writeOptional(Group::kEndWidth, 0.0, 0.0);
    KxDbExtrusion().dxfOutNormal(filer);
    Group::writeUnusedMeshValues(filer);
    filer->writeOptional(Group::kCurveType, curveType, 0);
    return filer->filerStatus();
}
