/*
 * Sends filled or outlined polygons and images to the receivers of the viewports. World faces are
 * clipped, stripped of zero-length edges and sent as polygon records to the viewports that show
 * them, while display pieces take a similar path to a single viewport as face records. Filling
 * depends on both the requested kind and the database's fill mode, and the colour comes from the
 * context's current traits. Polygons made by the clipper are deleted here once they have been
 * sent.
 */
#include "drawcontext/primitives/face.h"

#include <memory>
#include <vector>

#include "database/include/database.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/segment_emitter.h"

namespace {

// Without a database the mode counts as off, so faces are only outlined.
bool isFillModeOn(KxGixImpContext& context) {
    return context.database() && context.database()->fillmode();
}

/// The polygons that come out of the clipper context, which the caller deletes.
std::vector<KxGixClipPolygon*> clipped(KxGixClipPolygon& polygon, KxGixImpContext& context) {
    // An empty result means either that nothing clips or that everything was cut away. Callers
    // check isClipping themselves to tell the two apart.
    std::vector<KxGixClipPolygon*> output;
    if (!context.clipperContext() || !context.clipperContext()->isClipping()) return output;
    std::vector<KxGixClipPolygon*> input{&polygon};
    context.clipperContext()->clipPolygons(input, output);
    return output;
}

}  // namespace

// Faces of world points ---------------------------------------------------------------------------

void KxGixFace::set(const KxGePoint3d* points, int32_t count, const KxGeVector3d* normals,
                    int32_t normalCount, int32_t fillKind) {
    // The copy lets setFace pass local vectors that are gone when it returns.
    m_polygon.setOwned(points, count, normals, normalCount);
    m_fillKind = fillKind;
}

void KxGixFace::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    const bool isClipping = context.clipperContext() && context.clipperContext()->isClipping();
    if (!isClipping) {
        // With no clipping the member itself is sent, so the removal of zero-length edges changes
        // the stored polygon.
        generatePolygon(m_polygon, set, context);
        return;
    }
    const std::vector<KxGixClipPolygon*> output = clipped(m_polygon, context);
    for (KxGixClipPolygon* polygon : output) {
        generatePolygon(*polygon, set, context);
        delete polygon;
    }
}

void KxGixFace::generatePolygon(KxGixClipPolygon& polygon, KxGixViewportSet& set,
                                KxGixImpContext& context) {
    // Extents grow by the points left after clipping, and nothing reaches a receiver in this mode.
    if (context.extentsMode()) {
        for (int32_t i = 0; i < polygon.pointCount; ++i) context.addToExtents(polygon.points[i]);
        return;
    }
    const int32_t fill = isFillModeOn(context) ? m_fillKind : kGixNeverFilled;
    KxGixUtilities::removeZeroLengthEdges(&polygon);
    if (polygon.pointCount == 0) return;
    // A polygon that has collapsed is drawn as a plain segment from its first point to its last,
    // without a linetype. With one point left both ends coincide and it becomes a dot.
    if (polygon.pointCount < 3) {
        KxGixSegmentEmitter segment(polygon.points[0], polygon.points[polygon.pointCount - 1]);
        segment.linetypeMode = kGixNoPattern;
        segment.generate(set, context, 1);
        return;
    }
    // The test uses the original face's first normal, even for a piece made by the clipper.
    const bool hasFaceNormal = m_polygon.normalCount > 0 && m_polygon.normals;
    const int32_t colour = context.traits().color();
    forEachShowingViewport(set, context, [&](int16_t id, KxGiViewport& viewport) {
        bool isFilled = fill == kGixAlwaysFilled;
        // The answer can differ between viewports: a face with normal (0,0,1) is filled when
        // viewed along z and outlined when viewed along x. Without a normal it stays an outline.
        if (fill == kGixFilledFaceOn && hasFaceNormal) {
            isFilled = m_polygon.normals[0].isParallelTo(viewport.viewDirection());
        }
        const KxGixPolygonRecord record{polygon.points,  polygon.pointCount,  isFilled ? 1 : 0,
                                        polygon.normals, polygon.normalCount, colour};
        set.manager->vectorTaker(id)->polygon(id, record);
    });
}

void KxGixFaceFill::setFace(KxGixImpContext& context, const KxGePoint3d* points, int32_t count,
                            const KxGeVector3d* normals, int32_t normalCount, int32_t kind) {
    // Model and world coordinates coincide here, so the temporary vectors can be skipped.
    if (context.isIdentityTransform()) {
        set(points, count, normals, normalCount, kind);
        return;
    }
    std::vector<KxGePoint3d> worldPoints(points, points + count);
    for (KxGePoint3d& point : worldPoints) point = toWorld(point, context);
    std::vector<KxGeVector3d> worldNormals;
    if (normals && normalCount > 0) {
        worldNormals.assign(normals, normals + normalCount);
        for (KxGeVector3d& normal : worldNormals) normal = toWorld(normal, context);
    }
    set(worldPoints.data(), count, worldNormals.empty() ? nullptr : worldNormals.data(),
        static_cast<int32_t>(worldNormals.size()), kind);
}

// Pieces of display polygons ----------------------------------------------------------------------

void KxGixFacePiece::setVertices(KxGePoint3d* points, int32_t count, int32_t fill) {
    m_polygon.setOwned(points, count, nullptr, 0);
    m_fill = fill;
}

void KxGixFacePiece::generateInViewport(int16_t viewportId, KxGixImpContext& context,
                                        int32_t /*flag*/) {
    // Display points say nothing about the size of the drawing in world coordinates, so they add
    // no extents.
    if (context.extentsMode()) return;
    // Holds just what the clipper allocated, which is deleted at the end. The list of pieces may
    // instead point to the member polygon, which must not be deleted.
    std::vector<KxGixClipPolygon*> made;
    std::vector<KxGixClipPolygon*> pieces{&m_polygon};
    if (context.clipperContext() && context.clipperContext()->isClipping()) {
        made = clipped(m_polygon, context);
        // Clipping is on and nothing came back, so the piece lies wholly outside.
        if (made.empty()) return;
        pieces = made;
    }
    const int32_t fill = isFillModeOn(context) ? m_fill : 0;
    const int32_t colour = context.traits().color();
    KxGixVectorTaker* taker = context.currentSet()->manager->vectorTaker(viewportId);
    for (KxGixClipPolygon* piece : pieces) {
        KxGixUtilities::removeZeroLengthEdges(piece);
        const KxGixFaceRecord record{piece->points,  piece->pointCount,  fill ? 1 : 0,
                                     piece->normals, piece->normalCount, colour};
        taker->face(viewportId, record);
    }
    for (KxGixClipPolygon* piece : made) delete piece;
}

namespace {

// Carries the arguments of triangulateIntoViewport through the untyped pointer of the triangle
// callback. It lives on that function's stack, so it is valid only while the triangulation runs.
struct ViewportFill {
    int16_t viewportId;
    KxGixImpContext* context;
    int32_t flag;
};

void fillTriangleInViewport(KxGePoint3d* triangle, int count, void* data) {
    if (count < 3) return;
    const auto* fill = static_cast<const ViewportFill*>(data);
    // The 0 is replaced at once by the fill of 1 given with the vertices. The database's fill mode
    // can still reduce the triangle to an outline.
    KxGixFacePiece piece(0);
    piece.setVertices(triangle, count, 1);
    piece.generateInViewport(fill->viewportId, *fill->context, fill->flag);
}

}  // namespace

void triangulateIntoViewport(const KxGePoint3d* points, const int32_t* faceList,
                             unsigned long faceListLength, int16_t viewportId,
                             KxGixImpContext& context, int32_t flag) {
    ViewportFill fill{viewportId, &context, flag};
    // Display points are seen along z, so the z axis serves as the normal of the polygon.
    KxGixUtilities::triangulateFace(points, faceList, faceListLength, KxGeVector3d::kZAxis,
                                    fillTriangleInViewport, &fill);
}

// Images ------------------------------------------------------------------------------------------

void KxGixImagePrimitive::generateInViewport(int16_t viewportId, KxGixImpContext& context,
                                             int32_t /*flag*/) {
    const KxGiRegenType kind = context.regenType();
    // Images are left out of explode, hide, shade and render passes, and below they add nothing to
    // the extents.
    if (kind == kRegenForExplode || kind == kRegenHideOrShade || kind == kRegenRender) return;
    if (context.extentsMode()) return;
    // The colour is set at output time, so it follows the traits in force now and replaces
    // whatever the record was built with. Palette indices end at 255 and fit the 16-bit field.
    m_record.colour = context.traits().color();
    context.currentSet()->manager->vectorTaker(viewportId)->rasterImage(viewportId, m_record);
}
