#pragma once

// The interfaces through which an entity draws itself, whoever listens.
//
// The drawer resets the traits and calls KxDbEntity::worldDraw. The entity sets attributes, emits
// primitives, and pops every model transform that it pushed. It stops when a primitive or
// regenAbort answers true.

#include "database/include/gi_types.h"
#include "database/include/object_id.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/matrix3d.h"

class KxDbBlockReference;
class KxDbBlockTableRecord;
class KxDbPolyline;
class KxGiEdgeData;
class KxGiFaceData;
class KxGiTextStyle;
class KxGiVertexData;
struct resbuf;

/// The attributes of the primitives that follow.
class KxGiSubEntityTraits : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxGiSubEntityTraits);

    /// 0 is by block and 256 by layer.
    virtual void setColor(int16_t color) = 0;
    virtual void setLayer(KxDbObjectId layer) = 0;
    virtual void setLineType(KxDbObjectId linetype) = 0;
    /// The number by which a selection names the part of the entity that was picked.
    virtual void setMarker(int32_t marker) = 0;
    virtual void setFillType(KxGiFillType fillType) = 0;
    virtual int16_t color() const = 0;
    virtual KxDbObjectId layerId() const = 0;
    virtual KxDbObjectId lineTypeId() const = 0;
    virtual KxGiFillType fillType() const = 0;
    virtual void setThickness(double thickness) = 0;
    virtual double thickness() const = 0;
};

/// What the sinks of world and viewport draws have in common. Coordinates are those of the current
/// model transform. A primitive answers true when the entity is to stop drawing; its arguments are
/// read only during the call.
class KxGiPrimitiveSink : public KxRxObject {
public:
    virtual void getModelToWorldTransform(KxGeMatrix3d& xform) const = 0;
    virtual void getWorldToModelTransform(KxGeMatrix3d& xform) const = 0;

    virtual bool circle(const KxGePoint3d& first, const KxGePoint3d& second,
                        const KxGePoint3d& third) = 0;
    virtual bool circle(const KxGePoint3d& center, double radius, const KxGeVector3d& normal) = 0;
    virtual bool arc(const KxGePoint3d& start, const KxGePoint3d& onArc, const KxGePoint3d& end,
                     KxGiArcType type = kArcOpen) = 0;
    virtual bool arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
                     const KxGeVector3d& startVector, double sweep,
                     KxGiArcType type = kArcOpen) = 0;
    virtual bool polyline(uint32_t count, const KxGePoint3d* points,
                          const KxGeVector3d* normal = nullptr) = 0;
    /// The last point is joined to the first.
    virtual bool polygon(uint32_t count, const KxGePoint3d* points) = 0;
    /// The points go row by row. The edges along the rows come before those along the columns.
    virtual bool mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                      const KxGiEdgeData* edges = nullptr, const KxGiFaceData* faces = nullptr,
                      const KxGiVertexData* vertices = nullptr) = 0;
    /// The face list holds loops: a count, then that many indexes of points. A negative count makes
    /// the loop a hole in the face before it. Its length counts every word.
    virtual bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
                       const int32_t* faceList, const KxGiEdgeData* edges = nullptr,
                       const KxGiFaceData* faces = nullptr,
                       const KxGiVertexData* vertices = nullptr, const resbuf* xdata = nullptr) = 0;
    /// The length may be kGiWholeText. The control codes of a raw text are drawn as they stand.
    virtual bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
                      const KxGeVector3d& direction, const char* text, int32_t length, bool raw,
                      const KxGiTextStyle& style) = 0;
    virtual bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
                      const KxGeVector3d& direction, double height, double widthFactor,
                      double oblique, const char* text) = 0;
    virtual bool xline(const KxGePoint3d& first, const KxGePoint3d& second) = 0;
    virtual bool ray(const KxGePoint3d& start, const KxGePoint3d& through) = 0;
    /// A count of 0 is all the segments.
    virtual bool pline(const KxDbPolyline& polyline, uint32_t firstSegment = 0,
                       uint32_t segmentCount = 0) = 0;
};

/// The sink of the primitives that do not depend on a view.
class KxGiWorldGeometry : public KxGiPrimitiveSink {
public:
    KXRX_DECLARE_CLASS(KxGiWorldGeometry);

    /// Two points: the lowest and the highest corner of the entity's box.
    virtual void setExtents(const KxGePoint3d* corners) = 0;
};

/// The state that the draw objects of one pass share.
class KxGiContext : public KxRxObject {
public:
    virtual int32_t extentsMode() const = 0;
    /// Grows the box of the pass, if it collects one.
    virtual void addToExtents(const KxGePoint3d& point) = 0;
    virtual int32_t reservedQuery() const = 0;
    virtual int32_t stateValue() const = 0;

    /// The current transform is multiplied by this one. Entities ignore the answers.
    virtual int32_t pushModelTransform(const KxGeMatrix3d& xform) = 0;
    /// The same for the entity coordinate system of a normal.
    virtual int32_t pushModelTransform(const KxGeVector3d& normal) = 0;
    virtual int32_t popModelTransform() = 0;
    virtual const KxGeMatrix3d& modelToWorldTransform() const = 0;
    virtual const KxGeMatrix3d& worldToModelTransform() const = 0;

    /// These also push and pop the reference's block transform.
    virtual void pushBlockReference(const KxDbBlockReference* reference) = 0;
    virtual void popBlockReference() = 0;
    /// The innermost one, or null.
    virtual const KxDbBlockReference* currentBlockReference() const = 0;

    /// May be null.
    virtual KxDbDatabase* database() const = 0;

protected:
    /// For pushBlockReference.
    void pushBlockTransform(const KxDbBlockReference& reference);
};

/// Keeps a model transform pushed for as long as it lives.
class KxGiModelTransform {
public:
    /// Takes a matrix, or the normal of an entity coordinate system.
    template <class MatrixOrNormal>
    KxGiModelTransform(KxGiContext* context, const MatrixOrNormal& xform) : m_context(context) {
        context->pushModelTransform(xform);
    }
    ~KxGiModelTransform() { m_context->popModelTransform(); }

    KxGiModelTransform(const KxGiModelTransform&) = delete;
    KxGiModelTransform& operator=(const KxGiModelTransform&) = delete;

private:
    KxGiContext* m_context;
};

/// What world and viewport draws have in common.
class KxGiDrawPass : public KxRxObject {
public:
    virtual KxGiRegenType regenType() const = 0;
    /// True when drawing is to stop as soon as possible.
    virtual bool regenAbort() const = 0;
    virtual KxGiSubEntityTraits& subEntityTraits() = 0;
    /// True when an entity may draw a simplified form.
    virtual bool isQuickDraw() const = 0;
    /// How far the chords that replace a curve may lie from it, near that point.
    virtual double deviation(KxGiDeviationType kind, const KxGePoint3d& point) const = 0;
    virtual int32_t numberOfIsolines() const = 0;
    virtual KxGiContext* context() = 0;

    /// A block reference draws its definition and its attributes through these.
    virtual void drawBlockRecord(KxDbBlockTableRecord* record) = 0;
    virtual void drawEntity(KxDbEntity* entity) = 0;
};

/// What KxDbEntity::worldDraw is handed.
class KxGiWorldDraw : public KxGiDrawPass {
public:
    KXRX_DECLARE_CLASS(KxGiWorldDraw);

    virtual KxGiWorldGeometry& geometry() = 0;
};
