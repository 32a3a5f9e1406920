/*
 * Holds the state and behaviour of a 2D polyline whose vertices are sub-entities. A flags word and
 * a curve type together decide its polyType, and the elevation is measured in the plane of
 * m_extrusion. Flag and type changes all go through setFlags, which records the change before
 * writing. Drawing copies the shape into a temporary lightweight polyline and adds the spline
 * frame on top. DWG filing writes and reads its values in one fixed order, while DXF reading
 * gathers its groups in DxfFields before storing them.
 */
#include "database/entities/polyline_2d_impl.h"

#include "database/entities/entity_drawing.h"
#include "database/entities/polyline_impl.h"
#include "database/entities/vertex_2d_impl.h"
#include "database/include/database.h"

namespace Group = KxDbPolylineGroup;

namespace {

// Written by dxfOutFields and expected by dxfInFields, so changing it breaks the reading of
// existing files.
constexpr char kSubclass[] = "KxDb2dPolyline";

// The bits by which a curve type is known.
constexpr int kQuadraticBit = 1;
constexpr int kCubicBit = 2;

}  // namespace

void KxDbImp2dPolyline::construct(KxDb::Poly2dType type, const KxGePoint3dArray& points,
                                  double elevation, bool closed, double defaultStartWidth,
                                  double defaultEndWidth, const KxGeDoubleArray* bulges) {
    // Bulges are matched to points by index. A null or short array leaves the remaining bulges at
    // 0: with 4 points and 2 bulges, the last two vertices start straight segments.
    setPolyType(type);
    for (int i = 0; i < points.length(); ++i) {
        const double bulge = bulges && i < bulges->length() ? (*bulges)[i] : 0;
        appendSubEntity(new KxDb2dVertex(points[i], bulge, defaultStartWidth, defaultEndWidth));
    }
    setFlag(Group::kClosed, closed);
    // These three fields are written directly, relying on the recordModified that setFlag has just
    // made through setFlags.
    m_elevation = elevation;
    m_defaultStartWidth = defaultStartWidth;
    m_defaultEndWidth = defaultEndWidth;
}

KxDb::Poly2dType KxDbImp2dPolyline::polyType() const {
    // The curve-fit flag wins over the spline flag, and without the spline flag the curve type is
    // ignored altogether.
    if (hasFlag(Group::kCurveFit)) return KxDb::k2dFitCurvePoly;
    if (!hasFlag(Group::kSplineFit)) return KxDb::k2dSimplePoly;
    if (m_curveType & kQuadraticBit) return KxDb::k2dQuadSplinePoly;

    // Reached when the spline flag is set but the quadratic bit is not. If the cubic bit is
    // missing too, the drawing's splinetype decides, and a polyline outside a database counts as
    // cubic.
    const bool isCubic =
        (m_curveType & kCubicBit) || !database() || database()->splinetype() == Group::kCubic;
    return isCubic ? KxDb::k2dCubicSplinePoly : KxDb::k2dQuadSplinePoly;
}

void KxDbImp2dPolyline::setPolyType(KxDb::Poly2dType type) {
    // Only the closed and linetype generation flags survive a change of type. The old curve-fit
    // and spline-fit flags must go, since polyType tests them in a fixed order and a leftover
    // curve-fit flag would hide a new spline type.
    const int16_t kept = m_flags & (Group::kClosed | Group::kLinetypeGeneration);
    switch (type) {
        case KxDb::k2dFitCurvePoly:
            return setFlags(kept | Group::kCurveFit, Group::kNoCurve);
        case KxDb::k2dQuadSplinePoly:
            return setFlags(kept | Group::kSplineFit, Group::kQuadratic);
        case KxDb::k2dCubicSplinePoly:
            return setFlags(kept | Group::kSplineFit, Group::kCubic);
        default:
            return setFlags(kept, Group::kNoCurve);
    }
}

void KxDbImp2dPolyline::setFlags(int16_t flags, int16_t curveType) {
    // Comes before the assignments, as in the other setters, so that the change is recorded while
    // the old values are still in place.
    recordModified();
    m_flags = flags;
    m_curveType = curveType;
}

void KxDbImp2dPolyline::setFlag(Group::Flag flag, bool on) {
    setFlags(on ? m_flags | flag : m_flags & ~flag, m_curveType);
}

void KxDbImp2dPolyline::setDefaultStartWidth(double width) {
    recordModified();
    m_defaultStartWidth = width;
}

void KxDbImp2dPolyline::setDefaultEndWidth(double width) {
    recordModified();
    m_defaultEndWidth = width;
}

void KxDbImp2dPolyline::setElevation(double elevation) {
    recordModified();
    m_elevation = elevation;
}

KxGePoint3d KxDbImp2dPolyline::vertexPosition(const KxDb2dVertex& vertex) const {
    // The vertex's own z is ignored in favour of the polyline's elevation: a vertex at (1, 2, 7)
    // in a polyline of elevation 3 is converted from (1, 2, 3).
    const KxGePoint3d position = vertex.position();
    return m_extrusion.toWorld({position.x, position.y, m_elevation});
}

Ozra::ErrorStatus KxDbImp2dPolyline::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    // Refused before any geometry is touched, since bulge arcs stay circular only under uniform
    // scaling.
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;
    // A vertex that refused half way would leave the polyline in two coordinate systems.
    const auto writable =
        forEach<KxDb2dVertex>(Walk::kWriteAll, [](KxDb2dVertex&) { return Ozra::eOk; });
    if (writable != Ozra::eOk) return writable;

    // The vertices are still in the old plane when the last walk reaches them, so its normal and
    // elevation are saved before m_extrusion changes.
    const KxGeVector3d oldNormal = normal();
    const double oldElevation = m_elevation;
    // The new elevation comes from following one point of the plane. With the normal along Z and
    // elevation 3, a move by 5 in Z takes (0, 0, 3) to (0, 0, 8), which gives elevation 8.
    const KxGePoint3d inPlane = xform * m_extrusion.toWorld({0, 0, oldElevation});
    m_extrusion.transformBy(xform);
    m_elevation = m_extrusion.toPlane(inPlane).z;
    m_defaultStartWidth = KxDbExtrusion::scaled(xform, m_defaultStartWidth);
    m_defaultEndWidth = KxDbExtrusion::scaled(xform, m_defaultEndWidth);
    return forEach<KxDb2dVertex>(Walk::kWriteAll, [&](KxDb2dVertex& vertex) {
        return vertex.imp()->transformInPolyline(xform, oldNormal, normal(), oldElevation);
    });
}

bool KxDbImp2dPolyline::worldDraw(KxGiWorldDraw* draw) {
    kxdbSetFillAndThickness(*draw, thickness());
    KxDbPolyline lightweight;
    // If the shape cannot be taken over, nothing is drawn for it, but the spline frame below is
    // still tried.
    if (lightweight.imp()->takeShapeOf(*this) == Ozra::eOk)
        draw->geometry().pline(lightweight, 0, 0);

    const KxDb::Poly2dType type = polyType();
    if (type == KxDb::k2dQuadSplinePoly || type == KxDb::k2dCubicSplinePoly) drawSplineFrame(*draw);
    return true;
}

void KxDbImp2dPolyline::drawSplineFrame(KxGiWorldDraw& draw) const {
    const KxDbDatabase* drawing = kxdbDrawnDatabase(draw.context(), *this);
    if (!drawing || !drawing->splframe()) return;
    kxdbSetContinuous(draw.subEntityTraits(), drawing);

    std::vector<KxGePoint3d> frame;
    // Collects the control vertices alone, as the curve itself is drawn by worldDraw. Unlike the
    // chain of a 3D polyline, the frame is dropped entirely if the walk fails.
    const auto status = forEach<KxDb2dVertex>(Walk::kRead, [&](const KxDb2dVertex& vertex) {
        if (vertex.vertexType() == KxDb::k2dSplineCtlVertex)
            frame.push_back(vertexPosition(vertex));
        return Ozra::eOk;
    });
    const KxGeVector3d direction = normal();
    if (status == Ozra::eOk && !frame.empty())
        draw.geometry().polyline(frame.size(), frame.data(), &direction);
}

Ozra::ErrorStatus KxDbImp2dPolyline::ensureTwoVertices() {
    return addMissingVertices(KxDb2dVertex::desc(), true);
}

Ozra::ErrorStatus KxDbImp2dPolyline::decomposeForSave(KxDbDwgVersion version,
                                                      KxDbObject*& replacement,
                                                      KxDbObjectId& replacementId,
                                                      bool& exchangeXData) {
    KxDbImpEntity::decomposeForSave(version, replacement, replacementId, exchangeXData);
    // Vertices are added only where some are lacking, which needs write access. An object opened
    // for reading is upgraded for that step and downgraded again whether or not the step succeeds.
    if (!lacksVertices()) return Ozra::eOk;
    if (isWriteEnabled()) return ensureTwoVertices();

    if (const auto status = upgradeOpen(true); status != Ozra::eOk) return status;
    const Ozra::ErrorStatus status = ensureTwoVertices();
    downgradeOpen();
    return status;
}

Ozra::ErrorStatus KxDbImp2dPolyline::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (kxdbReadsValues(filer)) {
        // The order of these reads must match the writes in dwgOutFields. Thickness and normal go
        // through locals because m_extrusion stores them as a pair.
        double thickness = 0;
        KxGeVector3d normal = KxGeVector3d::kZAxis;
        filer->read(m_flags, m_curveType, m_defaultStartWidth, m_defaultEndWidth);
        filer->read(thickness, m_elevation, normal);
        m_extrusion.store(thickness, normal);
    }
    // Missing vertices are added only when reading from a file. With other filers the polyline
    // keeps exactly the vertices it was given.
    if (dwgInSubEntities(filer) == Ozra::eOk && filer->filerType() == KxDb::kFilerFile)
        ensureTwoVertices();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImp2dPolyline::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) {
        filer->write(m_flags, m_curveType, m_defaultStartWidth, m_defaultEndWidth);
        filer->write(thickness(), m_elevation, normal());
    }
    return dwgOutSubEntities(filer);
}

Ozra::ErrorStatus KxDbImp2dPolyline::dxfInFields(KxDbDxfFiler* filer) {
    // Values are held here until the groups are complete, so a rejected or truncated entity leaves
    // the polyline's own fields unchanged.
    DxfFields fields;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfPoint:
                // Only z matters here, as dxfOutFields writes the elevation as the point (0, 0,
                // elevation).
                fields.elevation = groups->point3d().z;
                break;
            case Group::kStartWidth:
                fields.startWidth = groups->value.real;
                break;
            case Group::kEndWidth:
                fields.endWidth = groups->value.real;
                break;
            case KxDb::kDxfFlags:
                fields.flags = groups->value.int16;
                break;
            case Group::kCurveType:
                fields.curveType = groups->value.int16;
                break;
            case KxDb::kDxfEntitiesFollow:
                break;
            default:
                // Extrusion groups are taken over by the group reader and mesh values are
                // tolerated but dropped; other codes end the reading.
                if (!groups.takeExtrusion() && !Group::isMeshValue(groups->code))
                    return groups.reject();
        }
    }
    if (!groups.isComplete()) return groups.status();

    fields.thickness = groups.thickness();
    fields.normal = groups.normal();
    storeDxfFields(fields);
    return Ozra::eOk;
}

void KxDbImp2dPolyline::storeDxfFields(const DxfFields& fields) {
    // Must come first, because it records the modification that the direct assignments below
    // depend on.
    setFlags(fields.flags, fields.curveType);
    m_elevation = fields.elevation;
    m_defaultStartWidth = fields.startWidth;
    m_defaultEndWidth = fields.endWidth;
    m_extrusion.store(fields.thickness, fields.normal);
}

Ozra::ErrorStatus KxDbImp2dPolyline::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(KxDb::kDxfEntitiesFollow, 1);
    filer->write(KxDb::kDxfPoint, KxGePoint3d(0, 0, m_elevation));
    m_extrusion.dxfOutThickness(filer);
    // The defaults given to writeOptional equal those in DxfFields, so a group left out reads back
    // as the same value.
    filer->writeOptional(KxDb::kDxfFlags, m_flags, 0);
    filer->writeOptional(Group::kStartWidth, m_defaultStartWidth, 0.0);
    filer->writeOptional(Group::kEndWidth, m_defaultEndWidth, 0.0);
    m_extrusion.dxfOutNormal(filer);
    Group::writeUnusedMeshValues(filer);
    filer->writeOptional(Group::kCurveType, m_curveType, 0);
    return filer->filerStatus();
}
