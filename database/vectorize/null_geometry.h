/*
 * Answers every primitive with false and does nothing else, so a derived sink overrides just what
 * it wants to take. False lets the caller go on drawing, whereas playback stops at true. The macro
 * at the end declares the primitives for a derived class, which must then define all of them; it
 * leaves out setExtents and pline. It ends without a semicolon, so the line that uses it supplies
 * one.
 */
#pragma once

#include "database/include/world_draw.h"

/// A sink that draws nothing, and the base of those that take only some primitives.
class KxGiNullWorldGeometry : public KxGiWorldGeometry {
public:
    // The draw may be null, so a derived class has to test worldDraw() before using it. This class
    // only keeps the pointer and never deletes it.
    explicit KxGiNullWorldGeometry(KxGiWorldDraw* draw = nullptr) : m_draw(draw) {}

    KxGiWorldDraw* worldDraw() const { return m_draw; }

    // Both transforms are the identity even when a world draw is bound. The metafile recorder does
    // not override them; it takes the model transform from the context of its world draw instead.
    void getModelToWorldTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void getWorldToModelTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void setExtents(const KxGePoint3d*) override {}

    // Circles, arcs and texts come in two forms each. A derived class that declares only one form
    // hides the other from calls made through its own type, so declare both, as the macro does.
    bool circle(const KxGePoint3d&, const KxGePoint3d&, const KxGePoint3d&) override {
        return false;
    }
    bool circle(const KxGePoint3d&, double, const KxGeVector3d&) override { return false; }
    // Default arguments go by the static type of the object. These overrides declare none, so a
    // call through this class must name the arc type, and for a polyline the normal, even where a
    // call through the interface may leave them out.
    bool arc(const KxGePoint3d&, const KxGePoint3d&, const KxGePoint3d&, KxGiArcType) override {
        return false;
    }
    bool arc(const KxGePoint3d&, double, const KxGeVector3d&, const KxGeVector3d&, double,
             KxGiArcType) override {
        return false;
    }
    bool polyline(uint32_t, const KxGePoint3d*, const KxGeVector3d*) override { return false; }
    bool polygon(uint32_t, const KxGePoint3d*) override { return false; }
    bool mesh(uint32_t, uint32_t, const KxGePoint3d*, const KxGiEdgeData*, const KxGiFaceData*,
              const KxGiVertexData*) override {
        return false;
    }
    bool shell(uint32_t, const KxGePoint3d*, uint32_t, const int32_t*, const KxGiEdgeData*,
               const KxGiFaceData*, const KxGiVertexData*, const resbuf*) override {
        return false;
    }
    bool text(const KxGePoint3d&, const KxGeVector3d&, const KxGeVector3d&, const char*, int32_t,
              bool, const KxGiTextStyle&) override {
        return false;
    }
    bool text(const KxGePoint3d&, const KxGeVector3d&, const KxGeVector3d&, double, double, double,
              const char*) override {
        return false;
    }
    bool xline(const KxGePoint3d&, const KxGePoint3d&) override { return false; }
    bool ray(const KxGePoint3d&, const KxGePoint3d&) override { return false; }
    // Not among the primitives of the macro, so a class that relies on the macro alone, such as
    // the metafile recorder, drops lightweight polylines here without a record.
    bool pline(const KxDbPolyline&, uint32_t, uint32_t) override { return false; }

private:
    KxGiWorldDraw* m_draw;
};

/// Declares the overrides of the primitives from `circle` to `ray`.
#define KXGI_DECLARE_PRIMITIVES()                                                                  \
    bool circle(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third)     \
        override;                                                                                  \
    bool circle(const KxGePoint3d& center, double radius, const KxGeVector3d& normal) override;    \
    bool arc(const KxGePoint3d& start, const KxGePoint3d& onArc, const KxGePoint3d& end,           \
             KxGiArcType type) override;                                                           \
    bool arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,                 \
             const KxGeVector3d& startVector, double sweep, KxGiArcType type) override;            \
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d* normal) override; \
    bool polygon(uint32_t count, const KxGePoint3d* points) override;                              \
    bool mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points,                          \
              const KxGiEdgeData* edges, const KxGiFaceData* faces,                                \
              const KxGiVertexData* vertices) override;                                            \
    bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,            \
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData* faces,      \
               const KxGiVertexData* vertices, const resbuf* xdata) override;                      \
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,                             \
              const KxGeVector3d& direction, const char* text, int32_t length, bool raw,           \
              const KxGiTextStyle& style) override;                                                \
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,                             \
              const KxGeVector3d& direction, double height, double widthFactor, double oblique,    \
              const char* text) override;                                                          \
    bool xline(const KxGePoint3d& first, const KxGePoint3d& second) override;                      \
    bool ray(const KxGePoint3d& start, const KxGePoint3d& through) override
