#pragma once

#include "viewengine/bridge/converters/capture/traits.h"
#include "viewengine/bridge/converters/capture/world_geometry.h"

/// Entities that draw into a capture give world coordinates, so it keeps no transforms.
class DwgGiContext : public KxGiContext {
public:
    int32_t extentsMode() const override { return 0; }
    void addToExtents(const KxGePoint3d&) override {}
    int32_t reservedQuery() const override { return 0; }
    int32_t stateValue() const override { return 0; }

    int32_t pushModelTransform(const KxGeMatrix3d&) override { return 0; }
    int32_t pushModelTransform(const KxGeVector3d&) override { return 0; }
    int32_t popModelTransform() override { return 0; }
    const KxGeMatrix3d& modelToWorldTransform() const override { return m_identity; }
    const KxGeMatrix3d& worldToModelTransform() const override { return m_identity; }

    void pushBlockReference(const KxDbBlockReference*) override {}
    void popBlockReference() override {}
    const KxDbBlockReference* currentBlockReference() const override { return nullptr; }
    KxDbDatabase* database() const override { return nullptr; }

private:
    KxGeMatrix3d m_identity;
};

/// Lets one entity draw itself straight onto a view's device.
class DwgWorldDraw : public KxGiWorldDraw {
public:
    explicit DwgWorldDraw(ViewRecord* view) : m_view(view), m_traits(view), m_geometry(view) {}

    KxGiRegenType regenType() const override;
    bool regenAbort() const override;
    KxGiSubEntityTraits& subEntityTraits() override { return m_traits; }
    /// The first call takes the entity off the drawing's count of proxies that showed nothing.
    KxGiWorldGeometry& geometry() override;
    bool isQuickDraw() const override { return false; }
    double deviation(KxGiDeviationType, const KxGePoint3d&) const override {
        return m_view->solidControl.chordDeviation;
    }
    int32_t numberOfIsolines() const override { return m_view->solidControl.isolines; }
    KxGiContext* context() override { return &m_context; }

    // Blocks are drawn by the walk, never through a capture.
    void drawBlockRecord(KxDbBlockTableRecord*) override {}
    void drawEntity(KxDbEntity*) override {}

private:
    ViewRecord* m_view;
    DwgSubEntityTraits m_traits;
    DwgWorldGeometry m_geometry;
    DwgGiContext m_context;
    bool m_wasAskedForGeometry = false;
};
