#pragma once

// The filled and outlined pieces of output: faces of world points, which go to each viewport's
// receiver as polygons, face pieces of display points, and raster images.

#include "drawcontext/include/clip_polygon.h"
#include "drawcontext/include/vector_taker.h"
#include "drawcontext/primitives/primitive.h"

/// How a face is filled while the database's fill mode is on.
enum KxGixFaceFillKind : int32_t {
    kGixNeverFilled = 0,
    kGixFilledFaceOn = 1,  ///< only where its normal lies along the view direction
    kGixAlwaysFilled = 2,
};

/// A polygon of world points with optional normals.
class KxGixFace : public KxGixPrimitive {
public:
    explicit KxGixFace(int32_t fillKind = kGixNeverFilled) : m_fillKind(fillKind) {}

    /// Copies the points and normals.
    void set(const KxGePoint3d* points, int32_t count, const KxGeVector3d* normals,
             int32_t normalCount, int32_t fillKind);
    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;

protected:
    KxGixClipPolygon m_polygon;
    int32_t m_fillKind;

private:
    void generatePolygon(KxGixClipPolygon& polygon, KxGixViewportSet& set,
                         KxGixImpContext& context);
};

/// A face of model points, carried into world coordinates.
class KxGixFaceFill : public KxGixFace {
public:
    void setFace(KxGixImpContext& context, const KxGePoint3d* points, int32_t count,
                 const KxGeVector3d* normals, int32_t normalCount, int32_t kind);
};

/// One piece of a polygon of display points, for one viewport.
class KxGixFacePiece {
public:
    explicit KxGixFacePiece(int32_t fill) : m_fill(fill) {}

    void setVertices(KxGePoint3d* points, int32_t count, int32_t fill);
    void generateInViewport(int16_t viewportId, KxGixImpContext& context, int32_t flag);

private:
    KxGixClipPolygon m_polygon;
    int32_t m_fill;
};

/// Fills a polygon of display points in one viewport by its triangles.
void triangulateIntoViewport(const KxGePoint3d* points, const int32_t* faceList,
                             unsigned long faceListLength, int16_t viewportId,
                             KxGixImpContext& context, int32_t flag);

/// An image, handed whole to one viewport's receiver.
class KxGixImagePrimitive {
public:
    explicit KxGixImagePrimitive(const KxGixRasterImageRecord& record) : m_record(record) {}

    void generateInViewport(int16_t viewportId, KxGixImpContext& context, int32_t flag);

private:
    KxGixRasterImageRecord m_record;
};
