/*
 * Declares the geometry sink that an entity draws into while it is captured: each call is drawn on
 * the view straight away, and nothing is collected for later. The overloads for circle, arc and
 * text meet in shared private steps, which put the current traits on the view and then draw.
 * Transforms and extents are accepted without effect, and a few primitives are answered without
 * being drawn.
 */
#pragma once

#include <span>
#include <vector>

#include "database/include/world_draw.h"
#include "database/vectorize/face_list.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/view.h"

class KxGeCircArc3d;

/// Draws each primitive at once, with the current traits. None asks the entity to stop.
class DwgWorldGeometry : public KxGiWorldGeometry {
public:
    // The view is kept as a plain pointer and used by every later drawing call, so it has to
    // outlive this object.
    explicit DwgWorldGeometry(ViewRecord* view);

    // The caller's matrix is left as it was, here and in the next method, so a caller that reads
    // it must have set it beforehand.
    void getModelToWorldTransform(KxGeMatrix3d&) const override {}
    void getWorldToModelTransform(KxGeMatrix3d&) const override {}
    void setExtents(const KxGePoint3d*) override {}

    bool circle(const KxGePoint3d& first, const KxGePoint3d& second,
                const KxGePoint3d& third) override;
    bool circle(const KxGePoint3d& center, double radius, const KxGeVector3d& normal) override;
    bool arc(const KxGePoint3d& start, const KxGePoint3d& onArc, const KxGePoint3d& end,
             KxGiArcType type) override;
    bool arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
             const KxGeVector3d& startVector, double sweep, KxGiArcType type) override;
    // The normal is ignored; the points are taken as a path in space.
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d* normal) override;
    bool polygon(uint32_t count, const KxGePoint3d* points) override;
    // The edge, face and vertex data and the xdata are ignored, so all faces take the current
    // traits.
    bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData* faces,
               const KxGiVertexData* vertices, const resbuf* xdata) override;
    // A negative length stands for a terminated string. The raw flag is ignored.
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, const char* text, int32_t length, bool raw,
              const KxGiTextStyle& style) override;
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, double height, double widthFactor, double oblique,
              const char* text) override;

    // A capture does not show these.
    bool mesh(uint32_t, uint32_t, const KxGePoint3d*, const KxGiEdgeData*, const KxGiFaceData*,
              const KxGiVertexData*) override {
        return false;
    }
    bool xline(const KxGePoint3d&, const KxGePoint3d&) override { return false; }
    bool ray(const KxGePoint3d&, const KxGePoint3d&) override { return false; }
    bool pline(const KxDbPolyline&, uint32_t, uint32_t) override { return false; }

private:
    void applyTraits() const;
    // Makes the member record a default one of the type, with the current traits, and applies them
    // to the view. The caller then fills in the geometry and draws.
    void startRecord(int type);
    void startText(const KxGePoint3d& position, const KxGeVector3d& normal,
                   const KxGeVector3d& direction, const char* text);
    // Both forms of arc end here, as chords.
    void drawArc(const KxGeCircArc3d& curve);
    void drawPath(std::span<const KxGePoint3d> points, bool isClosed) const;
    void drawFace(const KxGePoint3d* points, KxGiFaceList face) const;
    /// False, with nothing drawn, where the device leaves a face with holes to be cut.
    bool drawFilledContours(const KxGePoint3d* points, const std::vector<KxGiLoop>& loops) const;
    // Up to four corners go out as a quad, more as a polygon; fewer than three draw nothing.
    void drawLoop(const KxGePoint3d* points, KxGiFaceList indexes, bool fill) const;

    ViewRecord* m_view;
    /// That of the last circle or text. It owns nothing.
    DwgEntRecord m_record;
};
