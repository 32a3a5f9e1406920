// How a raster image draws itself: its frame as lines, and its pixels as one image request to the
// viewport, which asks for them later through getScanLines.

#include <algorithm>
#include <climits>
#include <cmath>

#include "database/include/opened.h"
#include "database/include/scan_lines.h"
#include "database/include/viewport_draw.h"
#include "database/include/world_draw.h"
#include "geometry/foundation/matrix3d.h"
#include "rasterentity/entity/raster_image_imp.h"
#include "rasterentity/include/curve_inputs.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_variables.h"

namespace {

/// A clip boundary that shows anything has at least a triangle and its closing point.
constexpr int kShownBoundaryPoints = 4;
/// A bitonal image shown transparent is asked for as a palette of two bits.
constexpr int32_t kTransparentBitonalDepth = 2;
// The frame's edges count from 1, so 0 keeps the image apart from them; getSubentPathsAtGsMarker
// turns this marker away.
constexpr int32_t kSelectionMarkerOfImage = 0;

struct EyeFrame {
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    KxGeVector3d normal;
};

/// Whole pixels that cover a length of pixels, within what a request can carry.
int32_t saturatedPixels(double length) {
    // Written as a negated test so that NaN, which fails the comparison, also gives 0.
    if (!(length > 0)) return 0;
    const double pixels = std::ceil(length);
    // Tested before the cast, because converting a double beyond the range of int32_t is
    // undefined. A length of 106.07 passes and becomes 107.
    if (pixels >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(pixels);
}

KxGePoint2d xyOf(const KxGePoint3d& point) {
    return {point.x, point.y};
}

KxGeVector2d xyOf(const KxGeVector3d& vector) {
    return {vector.x, vector.y};
}

// Edge index i gets marker i + 1, which getSubentPathsAtGsMarker turns back into an index, so the
// two must change together.
void drawFrame(KxGiViewportDraw& draw, const KxGePoint3dArray& vertices) {
    const int count = vertices.length();
    // With the closing point counted, three points are one line there and back, drawn once. A
    // rectangle's five points give four edges; an empty array gives -1 and the loop does not run.
    const int edges = count == 3 ? 1 : count - 1;
    for (int edge = 0; edge < edges; ++edge) {
        draw.subEntityTraits().setMarker(edge + 1);
        const KxGePoint3d segment[] = {vertices[edge], vertices[edge + 1]};
        draw.geometry().polyline(2, segment);
    }
}

}  // namespace

bool DefaultRasterImageImp::worldDraw(KxGiWorldDraw* draw) {
    // The qualified name reaches the base class directly; a plain worldDraw call would come back
    // here through the forwarder without end.
    self()->KxDbImage::worldDraw(draw);
    return draw->regenAbort() || !m_imageDefId;
}

void DefaultRasterImageImp::saveAs(KxGiWorldDraw* draw, KxDb::SaveType) {
    KxGePoint3dArray vertices;
    if (getVertices(vertices) != Ozra::eOk) return;
    draw->geometry().polyline(static_cast<uint32_t>(vertices.length()), vertices.asArrayPtr());
}

void DefaultRasterImageImp::viewportDraw(KxGiViewportDraw* draw) {
    if (draw->regenAbort() || !m_imageDefId) return;
    KxGiViewport& viewport = draw->viewport();
    KxGeMatrix3d toEye;
    viewport.modelToEyeTransform(toEye);

    EyeFrame eye;
    getOrientation(eye.origin, eye.u, eye.v);
    eye.normal = eye.u.normal().crossProduct(eye.v.normal()).normal();
    eye.origin.transformBy(toEye);
    eye.u.transformBy(toEye);
    eye.v.transformBy(toEye);
    eye.normal.transformBy(toEye);

    const bool clipped = isSetDisplayOpt(KxDbRasterImage::kImageClip);
    // An image seen edge-on covers no area in the view, so its pixels are not asked for, though
    // its frame may still be drawn.
    bool image = isSetDisplayOpt(KxDbRasterImage::kImageShow) && !draw->isQuickDraw() &&
                 !eye.normal.isPerpendicularTo(KxGeVector3d::kZAxis);
    if (clipped && m_clipBoundary.length() < kShownBoundaryPoints) image = false;
    if (image && viewport.isPerspective()) image = false;

    KxGePoint3d corner = eye.origin;
    KxGeVector3d firstAxis = eye.u;
    KxGeVector3d secondAxis = eye.v;
    if (clipped) clippedCorner(toEye, corner, firstAxis, secondAxis);

    // True for an image that faces the view and is turned by a multiple of 90 degrees.
    const bool aligned =
        eye.normal.isParallelTo(KxGeVector3d::kZAxis) &&
        (eye.u.isParallelTo(KxGeVector3d::kXAxis) || eye.v.isParallelTo(KxGeVector3d::kXAxis));
    if (!aligned) image = image && isSetDisplayOpt(KxDbRasterImage::kImageShowRotated);

    const KxGeVector2d size = imageSize(false);
    int32_t organization = 0;
    int16_t depth = 0;
    {
        // The inner scope ends the read access before drawing starts. A definition that cannot be
        // opened or is not loaded drops the pixels but not the frame.
        const KxDbOpened<KxDbRasterImageDef> definition(m_imageDefId, KxDb::kForRead);
        if (definition) {
            organization = definition->organization();
            depth = static_cast<int16_t>(definition->colorDepth());
            if (image && definition->isLoaded() == 0) image = false;
        } else {
            image = false;
        }
    }

    const int frame = draw->isQuickDraw() ? KxDbRasterVariables::kFrameAbove
                                          : rasterImageFrame(self()->database());
    KxGePoint3dArray vertices;
    getVertices(vertices);
    if (frame == KxDbRasterVariables::kFrameBelow) drawFrame(*draw, vertices);

    if (image) {
        // Pixel rows count down from the top left, and the half pixel puts whole coordinates at
        // pixel centres. With 100 by 50 pixels, origin (0, 0), u (10, 0) and v (0, 5), pixel
        // (-0.5, -0.5) falls on (0, 5) and (99.5, 49.5) on (10, 0). The mapping covers the whole
        // image even when corner is clipped.
        const KxGeMatrix2d pixelToView = KxGeMatrix2d::alignCoordSys(
            KxGePoint2d(-0.5, -0.5), KxGeVector2d(size.x, 0), KxGeVector2d(0, size.y),
            xyOf(eye.origin + eye.v), xyOf(eye.u), xyOf(-eye.v));
        int32_t width = 0;
        int32_t height = 0;
        requestedSize(toEye, vertices, pixelToView, width, height);
        const bool transparent = !aligned || isSetDisplayOpt(KxDbRasterImage::kImageTransparent) ||
                                 (clipped && clipBoundaryType() == kClipPolygon);
        // Applies when transparency comes from rotation or a polygon clip; with the option itself
        // set, a bitonal image keeps its organization and depth.
        if (organization == kGiImageBitonal &&
            !isSetDisplayOpt(KxDbRasterImage::kImageTransparent) && transparent) {
            organization = kGiImagePalette;
            depth = kTransparentBitonalDepth;
        }
        draw->subEntityTraits().setMarker(kSelectionMarkerOfImage);
        draw->geometry().rasterImage(corner, firstAxis, secondAxis, pixelToView, self()->objectId(),
                                     organization, width, height, depth, transparent);
    }
    if (frame == KxDbRasterVariables::kFrameAbove) drawFrame(*draw, vertices);
}

// The three outputs change together at the end or not at all, so after a failure the caller still
// has the whole image.
void DefaultRasterImageImp::clippedCorner(const KxGeMatrix3d& toEye, KxGePoint3d& corner,
                                          KxGeVector3d& firstAxis, KxGeVector3d& secondAxis) const {
    KxGePoint2d low;
    KxGePoint2d high;
    if (m_clipBoundary.getExtent(low, high) != Ozra::eOk) return;
    KxGeMatrix3d pixelToModel;
    if (getPixelToModelTransform(pixelToModel) != Ozra::eOk) return;
    // Rows grow downward, so high.y is the lower side. Extents (10, 20) to (60, 40) give p0 (10,
    // 40), p1 (60, 40) and p2 (10, 20): axes of 50 columns and 20 rows.
    KxGePoint3d p0(low.x, high.y, 0);
    KxGePoint3d p1(high.x, high.y, 0);
    KxGePoint3d p2(low.x, low.y, 0);
    for (KxGePoint3d* point : {&p0, &p1, &p2}) {
        point->transformBy(pixelToModel);
        point->transformBy(toEye);
    }
    corner = p0;
    firstAxis = p1 - p0;
    secondAxis = p2 - p0;
}

void DefaultRasterImageImp::requestedSize(const KxGeMatrix3d& toEye,
                                          const KxGePoint3dArray& vertices,
                                          const KxGeMatrix2d& pixelToView, int32_t& width,
                                          int32_t& height) const {
    if (vertices.isEmpty()) return;
    KxGePoint3d first = vertices[0];
    first.transformBy(toEye);
    BoundingBox2d box(xyOf(first));
    for (KxGePoint3d vertex : vertices) {
        vertex.transformBy(toEye);
        box.extend(xyOf(vertex));
    }
    const KxGeMatrix2d viewToPixel = pixelToView.inverse();
    // The box sides are converted as vectors, so the matrix's offset plays no part. At 10 pixels a
    // unit, a 10 by 5 image turned 45 degrees has a box 10.607 wide and high, which asks for 107
    // by 107 pixels.
    KxGeVector2d across(box.maxPoint().x - box.minPoint().x, 0);
    KxGeVector2d down(0, box.maxPoint().y - box.minPoint().y);
    across.transformBy(viewToPixel);
    down.transformBy(viewToPixel);
    width = saturatedPixels(across.length());
    height = saturatedPixels(down.length());
}
