// What is seen of a leader: the arrowhead, the path, and the lines around or under its text.

#include "database/annotation/arrow_blocks.h"
#include "database/annotation/leader/leader_impl.h"
#include "database/annotation/mtext/mtext_impl.h"
#include "database/annotation/plane_angle.h"
#include "database/include/block_reference.h"
#include "database/include/database.h"
#include "database/include/polyline.h"
#include "database/include/solid.h"
#include "database/include/world_draw.h"
#include "geometry/foundation/scale.h"

namespace {

constexpr int32_t kArrowMarker = 3;  ///< the segments follow
constexpr double kArrowHalfWidth = 1.0 / 6;
constexpr char kTickName[] = "_OBLIQUE";

// Gives each segment a marker of its own, except in an explosion, which gets the chain as one
// polyline. The counter belongs to the caller, so numbering runs on between chains: after the
// arrow's 3, a path of three points gets 4 and 5, and a frame of five points 6 to 9.
void drawChain(KxGiWorldDraw* draw, const KxGePoint3dArray& points, const KxGeVector3d* normal,
               int32_t& marker) {
    if (points.length() < 2) return;
    if (draw->regenType() == kRegenForExplode) {
        draw->geometry().polyline(points.length(), points.begin(), normal);
        return;
    }
    for (int index = 0; index + 1 < points.length(); ++index) {
        draw->subEntityTraits().setMarker(++marker);
        // A nonzero result is a request to stop, so the remaining segments are dropped.
        if (draw->geometry().polyline(2, &points[index])) return;
    }
}

std::unique_ptr<KxDbEntity> polylineThrough(const KxGePoint3dArray& points,
                                            const KxGeVector3d& normal) {
    auto polyline = std::make_unique<KxDbPolyline>();
    polyline->setNormal(normal);
    for (KxGePoint3d point : points) {
        kxdbPointWcs2Ecs(normal, point);
        // A polyline has one elevation for all its vertices, so the first point sets it and the z
        // of the later ones is dropped.
        if (polyline->numVerts() == 0) polyline->setElevation(point.z);
        polyline->addVertexAt(polyline->numVerts(), {point.x, point.y});
    }
    return polyline;
}

/// The frame lies along the UCS axes of the drawing; one that is in no drawing takes the current
/// drawing's.
KxGePoint3dArray frameAround(const KxDbImpMText::Box& box, double gap,
                             const KxDbDatabase* ownDrawing) {
    const KxDbDatabase* drawing = ownDrawing ? ownDrawing : kxdbCurDwg();
    const KxGeVector3d right = (drawing ? drawing->ucsxdir() : KxGeVector3d::kXAxis) * gap;
    const KxGeVector3d up = (drawing ? drawing->ucsydir() : KxGeVector3d::kYAxis) * gap;
    const KxGePoint3d first = box[KxDbImpMText::kTopLeft] - right + up;
    return {first, box[KxDbImpMText::kTopRight] + right + up,
            box[KxDbImpMText::kBottomRight] + right - up,
            box[KxDbImpMText::kBottomLeft] - right - up, first};
}

}  // namespace

// Needs two points. The start of the path moves from the tip to the middle of the arrow's base,
// and the outer corners are built from there. With a path from (0,0) to (10,0), size 3 and normal
// z, the path then starts at (3,0) and the corners are (3,-0.5), (0,0) and (3,0.5).
std::array<KxGePoint3d, 3> KxDbImpLeader::takeFilledArrow(KxGePoint3dArray& path) const {
    const KxGePoint3d tip = path[0];
    const KxGeVector3d length = (tip - path[1]).normal() * settings.arrowSize;
    const KxGeVector3d side = normal.crossProduct(length) * kArrowHalfWidth;
    path[0] = tip - length;
    return {path[0] + side, tip, path[0] - side};
}

std::unique_ptr<KxDbEntity> KxDbImpLeader::takeBlockArrow(KxGePoint3dArray& path,
                                                          KxDbObjectId block,
                                                          bool endsAtTip) const {
    const KxGeVector3d pointing = (path[0] - path[1]).normal();
    auto reference = std::make_unique<KxDbBlockReference>();
    reference->setPropertiesFrom(entity());
    reference->setBlockTableRecord(block);
    reference->setNormal(normal);
    reference->setPosition(path[0]);
    reference->setScaleFactors(KxGeScale3d(settings.arrowSize));
    reference->setRotation(kxdbPlaneAngle(pointing, normal));
    // Shortening has to follow setPosition, as the block sits at the old tip. With endsAtTip the
    // line is left to run right up to that point.
    if (!endsAtTip) path[0] = projected(path[0] - pointing * settings.arrowSize);
    return reference;
}

void KxDbImpLeader::extendUnderText(KxGePoint3dArray& path) const {
    if (annotationType != KxDbLeader::kMText || !settings.isTextAbove || settings.isTextFramed)
        return;

    // The line under the text continues the hook line, so the last vertex, which lies between the
    // two, is taken out and both become one segment.
    if (hasHookLine()) path.removeLast();
    // The callers have emptied the path of a splined leader, so the line needs its starting point
    // back.
    if (isSplined()) path.append(vertices.last());
    path.append(vertices.last() + towardsAnnotation() * (annotationWidth + settings.textGap));
}

KxGePoint3dArray KxDbImpLeader::textFrame() const {
    if (annotationType != KxDbLeader::kMText || !settings.isTextFramed) return {};

    const KxDbOpened<KxDbMText> text(annotationId, KxDb::kForRead);
    // Text that can be opened gives its actual box; otherwise the frame is worked out from the
    // stored width and height.
    if (text) return frameAround(text->imp()->boundingBox(), settings.textGap, database());

    const KxGeVector3d along = towardsAnnotation() * (annotationWidth + 2 * settings.textGap);
    const KxGeVector3d up =
        normal.crossProduct(horizontal) * (annotationHeight + 2 * settings.textGap);
    // Text above the line has the frame's lower edge at the last vertex; other text is centred on
    // it. With height 4 and gap 1 the frame is 6 high and starts 3 below the vertex.
    const KxGePoint3d first = settings.isTextAbove ? vertices.last() : vertices.last() - up / 2;
    return {first, first + along, first + along + up, first + up, first};
}

void KxDbImpLeader::drawArrow(KxGiWorldDraw* draw, KxGePoint3dArray& path) {
    // A quick draw goes by the stored kind and skips the arrow unless it is the filled one, before
    // anything is resolved.
    if (!hasArrowHead() || (draw->isQuickDraw() && arrow.kind != kFilledArrow)) return;

    arrow = resolvedArrow();
    if (arrow.kind == kNoArrow) return;
    draw->subEntityTraits().setMarker(kArrowMarker);
    if (arrow.blockId) {
        takeBlockArrow(path, arrow.blockId, kxdbIsBuiltInArrowName(arrow.blockName.c_str()))
            ->worldDraw(draw);
        return;
    }

    const auto corners = takeFilledArrow(path);
    draw->subEntityTraits().setFillType(kFillSolid);
    draw->geometry().polygon(corners.size(), corners.data());
}

bool KxDbImpLeader::worldDraw(KxGiWorldDraw* draw) {
    if (isDegenerate()) return true;
    if (m_isConversionPending) m_dimStyle = firstDimStyle();

    KxGePoint3dArray path = drawnVertices();
    draw->subEntityTraits().setColor(int16_t(drawingColor()));
    // Has to come before the path is drawn, because it moves path[0]; the spline or the segments
    // then start behind the arrowhead.
    drawArrow(draw, path);
    // The entities of an arrow block have set their own.
    draw->subEntityTraits().setColor(int16_t(drawingColor()));
    if (isSplined()) {
        const std::unique_ptr<KxDbCurve> spline = makeSpline(path);
        spline->setColorIndex(drawingColor());
        spline->worldDraw(draw);
        // The spline has covered these points, so they must not be drawn again as segments. A line
        // under the text may still be added below.
        path.setLogicalLength(0);
    }
    extendUnderText(path);

    int32_t marker = kArrowMarker;
    drawChain(draw, path, &normal, marker);
    drawChain(draw, textFrame(), nullptr, marker);
    return true;
}

void KxDbImpLeader::explodeArrow(KxGePoint3dArray& path, EntitySet& entities) const {
    // Kept in a local, so that exploding leaves the stored arrow as it is, where drawArrow
    // replaces it.
    const Arrow head = resolvedArrow();
    if (!hasArrowHead() || head.kind == kNoArrow) return;
    if (head.blockId) {
        entities.push_back(takeBlockArrow(path, head.blockId, head.blockName == kTickName));
        return;
    }

    const auto [left, tip, right] = takeFilledArrow(path);
    auto solid = std::make_unique<KxDbSolid>();
    solid->setNormal(normal);
    uint16_t index = 0;
    // A solid takes four corners; giving the last one twice makes it a triangle.
    for (const KxGePoint3d& corner : {left, tip, right, right}) solid->setPointAt(index++, corner);
    entities.push_back(std::move(solid));
}

Ozra::ErrorStatus KxDbImpLeader::explode(EntitySet& entities) const {
    if (isDegenerate()) return Ozra::eDegenerateGeometry;

    // The set may already hold entities of the caller's; those before this index keep their
    // properties.
    const size_t first = entities.size();
    KxGePoint3dArray path = drawnVertices();
    explodeArrow(path, entities);
    if (isSplined()) {
        entities.push_back(makeSpline(path));
        path.setLogicalLength(0);
    }
    extendUnderText(path);
    for (const KxGePoint3dArray& chain : {path, textFrame()}) {
        if (chain.length() >= 2) entities.push_back(polylineThrough(chain, normal));
    }

    for (size_t index = first; index < entities.size(); ++index)
        entities[index]->setPropertiesFrom(entity());
    leaveAnnotationReactors();
    return Ozra::eOk;
}
