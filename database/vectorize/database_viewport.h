#pragma once

#include "database/include/viewport_draw.h"

class KxDbLegacyContext;
struct KxDbLegacyState;
struct KxDbLegacyView;

/// Whether a point in eye coordinates can be seen in perspective.
bool kxgiIsBeforeCamera(const KxDbLegacyView& view, const KxGePoint3d& eyePoint);

/// Answers from the current view of the engine context that it serves.
class KxGiImpViewport : public KxGiViewport {
public:
    /// Answers from the current view of the context, or for null of the context in use.
    explicit KxGiImpViewport(KxDbLegacyContext* legacy = nullptr) : m_legacy(legacy) {}

    void modelToEyeTransform(KxGeMatrix3d& xform) const override;
    void eyeToModelTransform(KxGeMatrix3d& xform) const override;
    void worldToEyeTransform(KxGeMatrix3d& xform) const override;
    void eyeToWorldTransform(KxGeMatrix3d& xform) const override;
    bool isPerspective() const override;
    bool applyPerspective(KxGePoint3d& eyePoint) const override;
    bool removePerspective(KxGePoint3d& eyePoint) const override;
    void pixelsPerUnit(const KxGePoint3d& point, KxGePoint2d& pixels) const override;
    void cameraLocation(KxGePoint3d& location) const override;
    void cameraTarget(KxGePoint3d& target) const override;
    void cameraUpVector(KxGeVector3d& up) const override;
    /// 0 for the default view, -1 for any other.
    int32_t viewportId() const override;
    int16_t windowId() const override;
    void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const override;
    bool clipPlanes(bool& frontOn, bool& backOn, double& front, double& back) const override;
    const KxGeVector3d& viewDirection() const override;
    double scaleX() const override { return 1; }
    double scaleY() const override { return 1; }
    double lensValue() const override;
    int32_t reservedFlag() const override { return 0; }
    bool acceptsId(int32_t /*id*/) const override { return true; }

private:
    const KxDbLegacyView& view() const;
    const KxDbLegacyState& state() const;

    KxDbLegacyContext* m_legacy;
};
