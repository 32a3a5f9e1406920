// The box that the drawing of a block table record covers: the record is drawn once into a private
// viewport whose receiver only gathers points.

#include "database/include/block_table.h"
#include "database/include/viewport_draw.h"
#include "drawcontext/context/imp_context.h"

namespace {

constexpr double kMinimumPatternLength = 0.001;

/// Gathers the points of polylines and polygons into the context's box, except between the
/// brackets of a clipped xline or ray.
class KxGixExtentsTaker : public KxGixVectorTaker {
public:
    // The context is held by reference and receives the points, so it has to outlive this
    // receiver; the box itself is kept there and not here.
    explicit KxGixExtentsTaker(KxGixImpContext& context) : m_context(context) {}

    int32_t notify(const KxGixTakerEvent* event) override {
        // The bracket is a flag and not a count: one end event resumes gathering however many
        // begin events came before. Points of a clipped xline or ray depend on where it was cut,
        // not on the block's contents, so they must stay out of the box.
        if (event->code == kGixBeginUnbounded) m_isGathering = false;
        if (event->code == kGixEndUnbounded) m_isGathering = true;
        return event->code;
    }
    int32_t text(int32_t /*viewportId*/, const KxGixTextRecord& /*record*/) override { return 0; }
    void polyline(int32_t /*viewportId*/, const KxGixPointListRecord& record) override {
        gather(record.points, record.count);
    }
    void viewPolyline(int32_t /*viewportId*/, const KxGixViewPolylineRecord& /*record*/) override {}
    int32_t infiniteLine(int32_t /*viewportId*/, const KxGePoint3d& /*first*/,
                         const KxGePoint3d& /*second*/, int32_t /*kind*/) override {
        return 1;
    }
    int32_t clipInfiniteLine(const KxGePoint3d& /*first*/, const KxGePoint3d& /*second*/,
                             int32_t /*kind*/, KxGePoint3d& /*start*/,
                             KxGePoint3d& /*end*/) override {
        return 0;
    }
    void polygon(int32_t /*viewportId*/, const KxGixPolygonRecord& record) override {
        gather(record.points, record.count);
    }
    void face(int32_t /*viewportId*/, const KxGixFaceRecord& /*record*/) override {}
    void ownerDraw(int32_t /*viewportId*/, const KxGixOwnerDrawRecord& /*record*/) override {}
    void rasterImage(int32_t /*viewportId*/, const KxGixRasterImageRecord& /*record*/) override {}

private:
    void gather(const KxGePoint3d* points, int32_t count) {
        // Tested here, in the one place that both polyline() and polygon() go through. A count of
        // zero adds nothing and leaves the box as it was.
        if (!m_isGathering) return;
        for (int32_t i = 0; i < count; ++i) m_context.addToExtents(points[i]);
    }

    KxGixImpContext& m_context;
    bool m_isGathering = true;
};

/// A viewport of unit scale that shows every layer.
class KxGixNullViewport : public KxGiViewport {
public:
    // The viewport owns its receiver, so the two are registered together and end together.
    explicit KxGixNullViewport(KxGixImpContext& context) : m_taker(context) {}

    KxRxClass* isA() const override { return KxGiViewport::desc(); }
    // With this and the three transforms below all identity, eye, world and model coordinates
    // coincide, and points reach the box without a change of scale or direction.
    void modelToEyeTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void eyeToModelTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void worldToEyeTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void eyeToWorldTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    bool isPerspective() const override { return false; }
    bool applyPerspective(KxGePoint3d& /*eyePoint*/) const override { return false; }
    bool removePerspective(KxGePoint3d& /*eyePoint*/) const override { return false; }
    void pixelsPerUnit(const KxGePoint3d& /*point*/, KxGePoint2d& pixels) const override {
        // One pixel per unit in both directions: a length of 5 units counts as 5 pixels wherever
        // the point lies.
        pixels.set(1, 1);
    }
    // Location and target are the same point, so no direction can be derived from them;
    // viewDirection() states the Z axis instead.
    void cameraLocation(KxGePoint3d& location) const override { location = KxGePoint3d::kOrigin; }
    void cameraTarget(KxGePoint3d& target) const override { target = KxGePoint3d::kOrigin; }
    void cameraUpVector(KxGeVector3d& up) const override { up = KxGeVector3d::kYAxis; }
    int32_t viewportId() const override { return 1; }
    int16_t windowId() const override { return 1; }
    void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const override {
        lowerLeft.set(0, 0);
        upperRight.set(0, 0);
    }
    bool clipPlanes(bool& /*frontOn*/, bool& /*backOn*/, double& /*front*/,
                    double& /*back*/) const override {
        // False means no clipping, and the four output arguments stay untouched, so a caller has
        // to look at the result before it reads them.
        return false;
    }
    const KxGeVector3d& viewDirection() const override { return KxGeVector3d::kZAxis; }
    double scaleX() const override { return 1; }
    double scaleY() const override { return 1; }
    double lensValue() const override { return kMinimumPatternLength; }
    int32_t reservedFlag() const override { return 1; }
    bool acceptsId(int32_t /*id*/) const override { return true; }

    // The receiver remains a member of this viewport; the caller must not delete it or use it
    // after the viewport is gone.
    KxGixVectorTaker* taker() { return &m_taker; }

private:
    KxGixExtentsTaker m_taker;
};

}  // namespace

// Returns 1 with the corners filled in, or 0 with both corners untouched when the record is null,
// the viewport cannot be added or the drawing produced no point.
int32_t KxGixImpContext::getExtents(KxDbBlockTableRecord* record, KxGePoint3d& minimum,
                                    KxGePoint3d& maximum) {
    if (!record) return 0;
    setDatabase(record->database());
    // Empties the box before the first point can arrive. From here on each way out has to pass
    // endExtents().
    beginExtents();
    KxGixNullViewport viewport(*this);
    int16_t id = KxGixViewportManager::kNoId;
    if (m_viewports.addViewport(&viewport, viewport.taker(), id) != KxGixViewportManager::kOk) {
        endExtents();
        return 0;
    }
    // A set of just the private viewport, so the caller's own viewports receive nothing from this
    // drawing.
    KxGixViewportSet set(&m_viewports, {id});
    drawBlockTableRecord(record, &set, nullptr, nullptr);
    // The viewport lives on this function's stack, so the manager has to let go of it before the
    // function returns.
    m_viewports.removeViewport(id);
    // Read before the extents mode ends, while the box is certain to be the one gathered above.
    const int32_t result = extentsResult(minimum, maximum);
    endExtents();
    return result;
}
