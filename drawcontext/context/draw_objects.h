/*
 * Turns the draw calls of entities into calls on one KxGixImpContext, which keeps the drawing
 * state; the classes here hold just a borrowed pointer to it. A shared primitive enters through a
 * geometry sink, where KxGixGeometrySink tests mayDraw(), and then passes to
 * KxGixGeometryPrimitives. The world sink passes that test unconditionally, while the viewport
 * sink needs a viewport pass, which the context opens for one viewport at a time before it calls
 * viewportDraw(). The context builds the draw objects and the sinks in its constructor and
 * destroys them before its own members go.
 */
#pragma once

// The four objects through which entities reach the drawing context while they draw: the world and
// viewport draws, and their geometry sinks. Each forwards to its context; each primitive is made
// on the stack, generated for the context's current viewport set and dropped.

#include "database/include/viewport_draw.h"

// A forward declaration is enough, because the classes here just store and hand on the pointer;
// the bodies that reach into the context are defined outside this header.
class KxGixImpContext;

// Handed to an entity's worldDraw(), the first of the two draw calls. It keeps no state of its
// own, so the context can use one object for every entity, nested ones included.
class KxGixWorldDraw : public KxGiWorldDraw {
public:
    explicit KxGixWorldDraw(KxGixImpContext* context) : m_context(context) {}

    // Gives the descriptor of the interface rather than one of its own, so a runtime class test
    // sees a plain KxGiWorldDraw and this class needs no registration.
    KxRxClass* isA() const override { return KxGiWorldDraw::desc(); }
    KxGiRegenType regenType() const override;
    bool regenAbort() const override;
    KxGiSubEntityTraits& subEntityTraits() override;
    KxGiWorldGeometry& geometry() override;
    bool isQuickDraw() const override;
    double deviation(KxGiDeviationType kind, const KxGePoint3d& point) const override;
    int32_t numberOfIsolines() const override;
    KxGiContext* context() override;
    void drawBlockRecord(KxDbBlockTableRecord* record) override;
    void drawEntity(KxDbEntity* entity) override;

private:
    KxGixImpContext* m_context;
};

// Handed to an entity's viewportDraw(), which the context calls once per viewport when worldDraw()
// has returned false. The same object serves every viewport in turn; what changes between the
// calls is the context's current set and current viewport.
class KxGixViewportDraw : public KxGiViewportDraw {
public:
    explicit KxGixViewportDraw(KxGixImpContext* context) : m_context(context) {}

    KxRxClass* isA() const override { return KxGiViewportDraw::desc(); }
    KxGiRegenType regenType() const override;
    bool regenAbort() const override;
    // The result is a reference, so a viewport has to be current: beginViewportPass() sets it and
    // endViewportPass() clears it.
    KxGiViewport& viewport() override;
    KxGiSubEntityTraits& subEntityTraits() override;
    KxGiViewportGeometry& geometry() override;
    bool isQuickDraw() const override;
    double deviation(KxGiDeviationType kind, const KxGePoint3d& point) const override;
    int32_t numberOfIsolines() const override;
    /// Every viewport that this library draws into is active.
    int32_t sequenceNumber() const override { return 1; }
    // The number is not looked at, in keeping with a sequence number that is 1 for every viewport.
    bool isValidId(int32_t /*id*/) const override { return true; }
    /// The library knows viewports only by their numbers, which name no viewport entity.
    KxDbObjectId viewportObjectId() const override { return {}; }
    KxGiContext* context() override;
    void drawBlockRecord(KxDbBlockTableRecord* record) override;
    void drawEntity(KxDbEntity* entity) override;

private:
    KxGixImpContext* m_context;
};

/// The primitives that both sinks share, drawn into the context's current viewport set.
class KxGixGeometryPrimitives {
public:
    explicit KxGixGeometryPrimitives(KxGixImpContext* context) : m_context(context) {}

    void getModelToWorldTransform(KxGeMatrix3d& xform) const;
    void getWorldToModelTransform(KxGeMatrix3d& xform) const;
    bool circle(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third);
    bool circle(const KxGePoint3d& center, double radius, const KxGeVector3d& normal);
    bool arc(const KxGePoint3d& start, const KxGePoint3d& onArc, const KxGePoint3d& end,
             KxGiArcType type);
    bool arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
             const KxGeVector3d& startVector, double sweep, KxGiArcType type);
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d* normal);
    bool polygon(uint32_t count, const KxGePoint3d* points);
    bool mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points, const KxGiEdgeData* edges,
              const KxGiFaceData* faces, const KxGiVertexData* vertices);
    bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData* faces,
               const KxGiVertexData* vertices);
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, const char* text, int32_t length, bool raw,
              const KxGiTextStyle& style);
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, double height, double widthFactor, double oblique,
              const char* text);
    bool xline(const KxGePoint3d& first, const KxGePoint3d& second);
    bool ray(const KxGePoint3d& start, const KxGePoint3d& through);
    bool pline(const KxDbPolyline& polyline, uint32_t firstSegment, uint32_t segmentCount);

    // Of the viewport sink only: into the current viewport.
    bool polylineEye(uint32_t count, const KxGePoint3d* points);
    bool polygonEye(uint32_t count, const KxGePoint3d* points);
    bool polylineDc(uint32_t count, const KxGePoint3d* points);
    bool polygonDc(uint32_t count, const KxGePoint3d* points);
    bool rasterImage(const KxGePoint3d& corner, const KxGeVector3d& u, const KxGeVector3d& v,
                     const KxGeMatrix2d& pixelToView, KxDbObjectId entity, int32_t organization,
                     int32_t width, int32_t height, int16_t colorDepth, bool transparent);
    bool ownerDraw(int16_t window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   KxGiOwnerDrawCallback* callback);

    /// Whether the viewport sink may draw: a viewport draw pass is under way.
    bool hasViewportPass() const;

private:
    /// True while drawing may go on.
    bool goesOn() const;

    // Not owned; the context owns the sinks that hold this object and so outlives it.
    KxGixImpContext* m_context;
};

/// The primitives that both sinks share. The viewport sink draws only during a viewport pass.
template <class Interface, bool kNeedsViewportPass>
class KxGixGeometrySink : public Interface {
public:
    explicit KxGixGeometrySink(KxGixImpContext* context) : m_primitives(context) {}

    KxRxClass* isA() const override { return Interface::desc(); }
    void getModelToWorldTransform(KxGeMatrix3d& xform) const override {
        m_primitives.getModelToWorldTransform(xform);
    }
    void getWorldToModelTransform(KxGeMatrix3d& xform) const override {
        m_primitives.getWorldToModelTransform(xform);
    }
    bool circle(const KxGePoint3d& first, const KxGePoint3d& second,
                const KxGePoint3d& third) override {
        // The test stands on the left of && so that a refused call returns false before the
        // primitive is reached. The other primitives of this template follow the same pattern, and
        // a new one needs the same guard.
        return mayDraw() && m_primitives.circle(first, second, third);
    }
    bool circle(const KxGePoint3d& center, double radius, const KxGeVector3d& normal) override {
        return mayDraw() && m_primitives.circle(center, radius, normal);
    }
    bool arc(const KxGePoint3d& start, const KxGePoint3d& onArc, const KxGePoint3d& end,
             KxGiArcType type) override {
        return mayDraw() && m_primitives.arc(start, onArc, end, type);
    }
    bool arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
             const KxGeVector3d& startVector, double sweep, KxGiArcType type) override {
        return mayDraw() && m_primitives.arc(center, radius, normal, startVector, sweep, type);
    }
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d* normal) override {
        return mayDraw() && m_primitives.polyline(count, points, normal);
    }
    bool polygon(uint32_t count, const KxGePoint3d* points) override {
        return mayDraw() && m_primitives.polygon(count, points);
    }
    bool mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points, const KxGiEdgeData* edges,
              const KxGiFaceData* faces, const KxGiVertexData* vertices) override {
        return mayDraw() && m_primitives.mesh(rows, columns, points, edges, faces, vertices);
    }
    bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData* faces,
               const KxGiVertexData* vertices, const resbuf* /*xdata*/) override {
        // The extra data of the interface ends here: the primitive has no parameter for it, so it
        // cannot influence what is drawn.
        return mayDraw() && m_primitives.shell(pointCount, points, faceListLength, faceList, edges,
                                               faces, vertices);
    }
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, const char* text, int32_t length, bool raw,
              const KxGiTextStyle& style) override {
        return mayDraw() &&
               m_primitives.text(position, normal, direction, text, length, raw, style);
    }
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, double height, double widthFactor, double oblique,
              const char* text) override {
        return mayDraw() &&
               m_primitives.text(position, normal, direction, height, widthFactor, oblique, text);
    }
    bool xline(const KxGePoint3d& first, const KxGePoint3d& second) override {
        return mayDraw() && m_primitives.xline(first, second);
    }
    bool ray(const KxGePoint3d& start, const KxGePoint3d& through) override {
        return mayDraw() && m_primitives.ray(start, through);
    }
    bool pline(const KxDbPolyline& polyline, uint32_t firstSegment,
               uint32_t segmentCount) override {
        return mayDraw() && m_primitives.pline(polyline, firstSegment, segmentCount);
    }

protected:
    // With kNeedsViewportPass false, the left side is true and hasViewportPass() is not asked, so
    // the world sink may draw at once. With it true, the left side is false and the answer is that
    // of hasViewportPass(): a viewport sink kept and used after its pass draws nothing through the
    // shared primitives.
    bool mayDraw() const { return !kNeedsViewportPass || m_primitives.hasViewportPass(); }

    // Protected rather than private, because the viewport sink calls it directly for the
    // primitives that the template does not know.
    KxGixGeometryPrimitives m_primitives;
};

// The false argument switches the viewport test off: a world draw goes to the whole current set
// and needs no single viewport.
class KxGixWorldGeometry final : public KxGixGeometrySink<KxGiWorldGeometry, false> {
public:
    using KxGixGeometrySink::KxGixGeometrySink;

    // Corners announced by an entity are ignored. The box of a block is gathered from the points
    // that reach the extents receiver, so an entity has to draw in order to count.
    void setExtents(const KxGePoint3d* /*corners*/) override {}
};

// Adds the primitives in eye and device coordinates, raster images and owner draws. They depend on
// one particular viewport, which is why the world sink has no counterpart for them.
class KxGixViewportGeometry final : public KxGixGeometrySink<KxGiViewportGeometry, true> {
public:
    using KxGixGeometrySink::KxGixGeometrySink;

    bool polylineEye(uint32_t count, const KxGePoint3d* points) override {
        return m_primitives.polylineEye(count, points);
    }
    bool polygonEye(uint32_t count, const KxGePoint3d* points) override {
        return m_primitives.polygonEye(count, points);
    }
    bool polylineDc(uint32_t count, const KxGePoint3d* points) override {
        return m_primitives.polylineDc(count, points);
    }
    bool polygonDc(uint32_t count, const KxGePoint3d* points) override {
        return m_primitives.polygonDc(count, points);
    }
    bool rasterImage(const KxGePoint3d& corner, const KxGeVector3d& u, const KxGeVector3d& v,
                     const KxGeMatrix2d& pixelToView, KxDbObjectId entity, int32_t organization,
                     int32_t width, int32_t height, int16_t colorDepth, bool transparent) override {
        return m_primitives.rasterImage(corner, u, v, pixelToView, entity, organization, width,
                                        height, colorDepth, transparent);
    }
    // During an extents run the receiver's ownerDraw() is empty, so an owner draw does not enlarge
    // the box.
    bool ownerDraw(int16_t window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   KxGiOwnerDrawCallback* callback) override {
        return m_primitives.ownerDraw(window, x1, y1, x2, y2, callback);
    }
};
