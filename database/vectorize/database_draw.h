#pragma once

// The draw objects with which the database takes an entity's graphics without a viewer. They answer
// from the state of the engine context that serves the drawing drawn.

#include "database/vectorize/database_viewport.h"
#include "database/vectorize/traits.h"

class KxDbLegacyContext;
struct KxDbLegacyDrawState;

/// Works on the legacy transform stack, and keeps no block references. Its drawing is the one
/// current in the engine context that it serves: the one given, or for null the context in use.
class KxGiImpContext : public KxGiContext {
public:
    explicit KxGiImpContext(KxDbLegacyContext* legacy = nullptr) : m_legacy(legacy) {}

    int32_t extentsMode() const override;
    void addToExtents(const KxGePoint3d& point) override;
    int32_t reservedQuery() const override { return 0; }
    int32_t stateValue() const override;
    int32_t pushModelTransform(const KxGeMatrix3d& xform) override;
    int32_t pushModelTransform(const KxGeVector3d& normal) override;
    int32_t popModelTransform() override;
    const KxGeMatrix3d& modelToWorldTransform() const override;
    const KxGeMatrix3d& worldToModelTransform() const override;
    void pushBlockReference(const KxDbBlockReference* reference) override;
    void popBlockReference() override { popModelTransform(); }
    const KxDbBlockReference* currentBlockReference() const override { return nullptr; }
    KxDbDatabase* database() const override;

private:
    KxDbLegacyDrawState& drawState() const;

    KxDbLegacyContext* m_legacy;
    mutable KxGeMatrix3d m_modelToWorld;
    mutable KxGeMatrix3d m_worldToModel;
};

/// Its traits and its geometry are borrowed: bind both before drawing. It expands no blocks. It
/// draws for the drawing current in the engine context that it serves: the one given, or for none
/// the context in use at each call.
class KxGiImpWorldDraw : public KxGiWorldDraw {
public:
    explicit KxGiImpWorldDraw(KxDbLegacyContext* legacy = nullptr);

    KxGiRegenType regenType() const override { return m_regenType; }
    bool regenAbort() const override;
    KxGiSubEntityTraits& subEntityTraits() override { return *m_traits; }
    KxGiWorldGeometry& geometry() override { return *m_geometry; }
    bool isQuickDraw() const override;
    double deviation(KxGiDeviationType kind, const KxGePoint3d& point) const override;
    int32_t numberOfIsolines() const override;
    KxGiContext* context() override { return &m_context; }
    void drawBlockRecord(KxDbBlockTableRecord* /*record*/) override {}
    void drawEntity(KxDbEntity* /*entity*/) override {}

    void setRegenType(KxGiRegenType type) { m_regenType = type; }
    void setDeviationArgument(int32_t argument) { m_deviationArgument = argument; }
    int32_t deviationArgument() const { return m_deviationArgument; }
    KxGiViewport& viewport() { return m_viewport; }
    /// Gives the bound traits the current layer, colour and linetype of the drawing.
    void setupFromDrawing();
    void clearSetup() { m_isSetUp = false; }
    bool isSetUp() const { return m_isSetUp; }
    void setSubEntityTraits(KxGiImpSubEntityTraits* traits) { m_traits = traits; }
    void setGeometry(KxGiWorldGeometry* geometry) { m_geometry = geometry; }

private:
    const KxDbLegacyState& state() const;

    KxDbLegacyContext* m_legacy;
    KxGiRegenType m_regenType = kRegenUnset;
    KxGiImpViewport m_viewport;
    KxGiImpContext m_context;
    KxGiImpSubEntityTraits* m_traits = nullptr;
    KxGiWorldGeometry* m_geometry = nullptr;
    int32_t m_deviationArgument = 0;
    bool m_isSetUp = false;
};

/// The library's own, which follows the context in use. A drawer that may be entered again makes
/// one for itself instead.
KxGiImpWorldDraw& kxgiDatabaseWorldDraw();
