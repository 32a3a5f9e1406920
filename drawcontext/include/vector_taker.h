#pragma once

// What a drawing context hands to its caller: per viewport, a receiver of events and of
// tessellated, traits-resolved output.
//
// Every point that reaches a receiver is in world coordinates, unless a record says otherwise;
// every colour is a palette index from 1 to 255. The records and the arrays they point to live
// only during the call.

#include <cstdint>

#include "database/include/object_id.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"

class KxGiOwnerDrawCallback;
class KxGiTextStyle;

/// What notify tells a receiver. A receiver ignores the codes it does not know.
enum KxGixTakerCode : int32_t {
    kGixBeginDrawing = 1000,
    kGixEndDrawing = 1001,
    kGixBeginEntity = 1002,  ///< value: the entity
    kGixEndEntity = 1003,
    kGixBeginNestedEntity = 1004,  ///< drawn inside a block reference; value: the entity
    kGixEndNestedEntity = 1005,
    kGixMarker = 1006,          ///< value: the selection marker
    kGixColour = 1008,          ///< value: the colour index of the output that follows
    kGixBeginUnbounded = 1010,  ///< the polyline that follows is a clipped xline or ray
    kGixEndUnbounded = 1011,
};

/// One event. The value carries an entity's address for the entity codes.
struct KxGixTakerEvent {
    int32_t code = 0;
    intptr_t value = 0;
};

/// An open or closed polyline.
struct KxGixPointListRecord {
    const KxGePoint3d* points = nullptr;
    int32_t count = 0;
    int32_t closed = 0;
    int32_t colour = 0;
};

/// A polyline or polygon whose points are in eye or display coordinates, as the entity gave them.
using KxGixViewPolylineRecord = KxGixPointListRecord;

/// A polygon, filled or outlined. Normals: none, one for the face, or one per point.
struct KxGixPolygonRecord {
    const KxGePoint3d* points = nullptr;
    int32_t count = 0;
    int32_t fill = 0;
    const KxGeVector3d* normals = nullptr;
    int32_t normalCount = 0;
    int32_t colour = 0;
};

/// A filled or outlined piece of a polygon given in display coordinates.
struct KxGixFaceRecord {
    const KxGePoint3d* points = nullptr;
    int32_t count = 0;
    int32_t fill = 0;
    const KxGeVector3d* vectors = nullptr;
    int32_t vectorCount = 0;
    int32_t colour = 0;
};

/// A text as its entity gave it, in the coordinates of the model transform.
struct KxGixTextPrimitiveData {
    KxGePoint3d position;
    KxGeVector3d normal;
    KxGeVector3d direction;
    double height = 0;
    double widthFactor = 1;
    double oblique = 0;
    const char* string = nullptr;
    /// -1: up to the terminating zero.
    int32_t length = -1;
    int32_t raw = 0;
    double thickness = 0;
    /// Null for a text given by height and proportions.
    const KxGiTextStyle* style = nullptr;
};

/// A text that the receiver may draw with a TrueType font instead of the library's vectors.
struct KxGixTextRecord {
    int32_t colour = 0;
    const KxGixTextPrimitiveData* text = nullptr;
    /// The model transform in force, which places the text's own coordinates.
    const KxGeMatrix3d* modelToWorld = nullptr;
};

/// A rectangle of the device that the callback paints.
struct KxGixOwnerDrawRecord {
    KxGiOwnerDrawCallback* callback = nullptr;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

/// An image, placed by a corner and the edges of one pixel, as its entity gave it.
struct KxGixRasterImageRecord {
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    KxDbObjectId entity;
    int32_t organization = 0;
    int32_t width = 0;
    int32_t height = 0;
    int16_t colorDepth = 0;
    int32_t transparent = 0;
    KxGeMatrix2d pixelToView;
    int16_t colour = 0;
};

/// How an infinite line runs.
enum KxGixLineKind : int32_t { kGixXline = 0, kGixRay = 1 };

/// The receiver of one viewport's output, implemented by the caller. Viewport ids are the ids of
/// the context's viewport manager.
class KxGixVectorTaker : public KxRxObject {
public:
    virtual int32_t notify(const KxGixTakerEvent* event) = 0;
    /// Answers non-zero when it drew the text itself; the library then draws no vectors for it.
    virtual int32_t text(int32_t viewportId, const KxGixTextRecord& record) = 0;
    virtual void polyline(int32_t viewportId, const KxGixPointListRecord& record) = 0;
    virtual void viewPolyline(int32_t viewportId, const KxGixViewPolylineRecord& record) = 0;
    /// Answers non-zero when it drew the xline or ray itself.
    virtual int32_t infiniteLine(int32_t viewportId, const KxGePoint3d& first,
                                 const KxGePoint3d& second, int32_t kind) = 0;
    /// Cuts an xline or ray to what the viewport shows. Answers non-zero when a segment is left.
    virtual int32_t clipInfiniteLine(const KxGePoint3d& first, const KxGePoint3d& second,
                                     int32_t kind, KxGePoint3d& start, KxGePoint3d& end) = 0;
    virtual void polygon(int32_t viewportId, const KxGixPolygonRecord& record) = 0;
    virtual void face(int32_t viewportId, const KxGixFaceRecord& record) = 0;
    virtual void ownerDraw(int32_t viewportId, const KxGixOwnerDrawRecord& record) = 0;
    virtual void rasterImage(int32_t viewportId, const KxGixRasterImageRecord& record) = 0;
};
