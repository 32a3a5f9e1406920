#pragma once

// The interfaces for an entity whose worldDraw answered false: it draws again in each viewport.

#include "database/include/world_draw.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/point2d.h"

/// Paints an item that the graphics system cannot draw itself.
class KxGiOwnerDrawCallback {
public:
    virtual ~KxGiOwnerDrawCallback() = default;

    virtual void draw(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t value) = 0;
};

/// The view that is being drawn. Eye coordinates look down the negative z axis.
class KxGiViewport : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxGiViewport);

    virtual void modelToEyeTransform(KxGeMatrix3d& xform) const = 0;
    virtual void eyeToModelTransform(KxGeMatrix3d& xform) const = 0;
    virtual void worldToEyeTransform(KxGeMatrix3d& xform) const = 0;
    virtual void eyeToWorldTransform(KxGeMatrix3d& xform) const = 0;

    virtual bool isPerspective() const = 0;
    /// False, and the point stays, in a parallel view and at or behind the camera.
    virtual bool applyPerspective(KxGePoint3d& eyePoint) const = 0;
    /// The inverse, for x and y.
    virtual bool removePerspective(KxGePoint3d& eyePoint) const = 0;
    virtual void pixelsPerUnit(const KxGePoint3d& point, KxGePoint2d& pixels) const = 0;

    virtual void cameraLocation(KxGePoint3d& location) const = 0;
    virtual void cameraTarget(KxGePoint3d& target) const = 0;
    virtual void cameraUpVector(KxGeVector3d& up) const = 0;

    virtual int32_t viewportId() const = 0;
    virtual int16_t windowId() const = 0;
    virtual void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const = 0;
    /// True when either plane clips.
    virtual bool clipPlanes(bool& frontOn, bool& backOn, double& front, double& back) const = 0;
    /// From the target towards the camera.
    virtual const KxGeVector3d& viewDirection() const = 0;
    virtual double scaleX() const = 0;
    virtual double scaleY() const = 0;
    virtual double lensValue() const = 0;
    virtual int32_t reservedFlag() const = 0;
    virtual bool acceptsId(int32_t id) const = 0;
};

/// The sink of a viewport draw.
class KxGiViewportGeometry : public KxGiPrimitiveSink {
public:
    KXRX_DECLARE_CLASS(KxGiViewportGeometry);

    virtual bool polylineEye(uint32_t count, const KxGePoint3d* points) = 0;
    virtual bool polygonEye(uint32_t count, const KxGePoint3d* points) = 0;
    /// In display coordinates.
    virtual bool polylineDc(uint32_t count, const KxGePoint3d* points) = 0;
    virtual bool polygonDc(uint32_t count, const KxGePoint3d* points) = 0;

    /// The image of an entity, in the parallelogram of a corner and two edges.
    virtual bool rasterImage(const KxGePoint3d& corner, const KxGeVector3d& u,
                             const KxGeVector3d& v, const KxGeMatrix2d& pixelToView,
                             KxDbObjectId entity, int32_t organization, int32_t width,
                             int32_t height, int16_t colorDepth, bool transparent) = 0;
    /// A rectangle of the device that the callback paints itself.
    virtual bool ownerDraw(int16_t window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           KxGiOwnerDrawCallback* callback) = 0;
};

/// What KxDbEntity::viewportDraw is handed.
class KxGiViewportDraw : public KxGiDrawPass {
public:
    KXRX_DECLARE_CLASS(KxGiViewportDraw);

    virtual KxGiViewport& viewport() = 0;
    virtual KxGiViewportGeometry& geometry() = 0;
    virtual int32_t sequenceNumber() const = 0;
    virtual bool isValidId(int32_t id) const = 0;
    /// The viewport entity.
    virtual KxDbObjectId viewportObjectId() const = 0;
};
