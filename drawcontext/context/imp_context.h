#pragma once

// The drawing context's implementation: the state of a drawing, the stacks of block levels and
// model transforms, the resolution of layers, colours and linetypes against the bound database,
// and the extents mode.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawcontext/context/draw_objects.h"
#include "drawcontext/context/linetype_generator.h"
#include "drawcontext/context/sub_entity_traits.h"
#include "drawcontext/include/clipper_context.h"
#include "drawcontext/include/context.h"
#include "drawcontext/include/vector_taker.h"

class KxDbBlockReference;
class KxGixImpContext;

/// Holds a buffer of the context's points for as long as it lives; it starts empty.
class KxGixPointLease {
public:
    explicit KxGixPointLease(KxGixImpContext& context);
    ~KxGixPointLease();
    KxGixPointLease(const KxGixPointLease&) = delete;
    KxGixPointLease& operator=(const KxGixPointLease&) = delete;

    std::vector<KxGePoint3d>& points() { return m_points; }

private:
    KxGixImpContext& m_context;
    std::vector<KxGePoint3d>& m_points;
};

/// One expanded block reference, with what it passes on to its contents.
struct KxGixBlockLevel {
    const KxDbBlockReference* reference = nullptr;
    KxDbObjectId block;
    KxDbObjectId layer;
    /// Never by block or by layer.
    int16_t colour = 7;
};

class KxGixImpContext final : public KxGixContext {
public:
    KxGixImpContext();
    ~KxGixImpContext() override;
    KxGixImpContext(const KxGixImpContext&) = delete;
    KxGixImpContext& operator=(const KxGixImpContext&) = delete;

    // The graphics-interface context.
    int32_t extentsMode() const override { return m_extentsMode; }
    void addToExtents(const KxGePoint3d& point) override;
    int32_t reservedQuery() const override { return 0; }
    /// Whether DEFPOINTS is kept for sub-entities: never.
    int32_t stateValue() const override { return m_keepsDefpoints; }
    int32_t pushModelTransform(const KxGeMatrix3d& xform) override;
    int32_t pushModelTransform(const KxGeVector3d& normal) override;
    int32_t popModelTransform() override;
    const KxGeMatrix3d& modelToWorldTransform() const override { return m_transforms.back(); }
    const KxGeMatrix3d& worldToModelTransform() const override { return m_inverse; }
    void pushBlockReference(const KxDbBlockReference* reference) override;
    void popBlockReference() override;
    const KxDbBlockReference* currentBlockReference() const override;
    KxDbDatabase* database() const override { return m_database; }

    // The drawing context.
    void drawEntities(KxGixEntityIterator* iterator, KxDbDatabase* database, KxGixViewportSet* set,
                      KxGixDrawCallback callback, void* userData) override;
    void drawEntity(KxDbEntity* entity, KxGixViewportSet* set, KxGixDrawCallback callback,
                    int32_t reserved) override;
    void drawBlockTableRecord(KxDbBlockTableRecord* record, KxGixViewportSet* set,
                              KxGixDrawCallback callback, void* userData) override;
    void drawBlock(KxDbDatabase* database, const char* blockName, KxGixViewportSet* set,
                   KxGixDrawCallback callback, void* unused) override;
    int32_t getExtents(KxDbBlockTableRecord* record, KxGePoint3d& minimum,
                       KxGePoint3d& maximum) override;
    void setMaxDeviation(double deviation) override { m_maxDeviation = deviation; }
    void abortRegen() override { m_abort = 1; }
    int32_t regenAbort() const override { return m_abort; }
    int32_t setRegenType(KxGiRegenType type) override;
    KxGiRegenType regenType() const override { return m_regenType; }
    int32_t setLinetypesEnabled(int32_t enabled) override;
    KxGixViewportManager* viewportManager() override { return &m_viewports; }
    KxGiWorldDraw* worldDraw() override { return m_worldDraw.get(); }

    // Services of the draw objects and primitives.
    void setDatabase(KxDbDatabase* database);
    KxGixSubEntityTraits& traits() { return *m_traits; }
    KxGixClipperContext* clipperContext() { return m_clipperContext.get(); }
    KxGixLinetypeGenerator& linetypeGenerator() { return m_linetypes; }
    KxGiViewportDraw* viewportDraw() { return m_viewportDraw.get(); }
    KxGiWorldGeometry& worldGeometry() { return *m_worldGeometry; }
    KxGiViewportGeometry& viewportGeometry() { return *m_viewportGeometry; }
    int32_t isQuickDraw() const { return m_quickDraw; }
    bool isIdentityTransform() const { return m_isIdentity; }
    double maxDeviation() const { return m_maxDeviation; }
    /// The smaller of the maximum and each current viewport's deviation.
    double deviationFor(KxGiDeviationType kind, const KxGePoint3d& point);
    int depth() const { return m_depth; }

    KxGixViewportSet* currentSet() const { return m_currentSet; }
    /// Makes another set current, and answers the one it replaced.
    KxGixViewportSet* exchangeCurrentSet(KxGixViewportSet* set) {
        return std::exchange(m_currentSet, set);
    }
    KxGiViewport* currentViewport() const { return m_currentViewport; }
    /// Makes one viewport of the current set's manager the current viewport, with a set of its
    /// own, which must live until endViewportPass.
    void beginViewportPass(KxGixViewportSet& single, int16_t id);
    /// Back to the set of the world pass, which was current before.
    void endViewportPass(KxGixViewportSet& set);
    /// Whether a viewport pass is under way, whose viewport the device forms draw into.
    bool hasCurrentViewport() const { return m_currentViewport != nullptr; }
    int16_t currentViewportId() const { return m_currentViewportId; }
    /// For the output of one viewport: the receiver and viewport of a row.
    KxGixVectorTaker* takerOf(int16_t id) const { return m_currentSet->manager->vectorTaker(id); }
    /// Whether the viewport of the row shows the traits' resolved layer.
    bool showsLayer(const KxGixViewportManager& manager, int16_t id) {
        return manager.isLayerVisible(id, m_traits->layerId());
    }
    void notifyAll(KxGixViewportSet& set, int32_t code, intptr_t value);

    // Traits resolution.
    const KxDbObjectId& byBlockLinetypeId();
    const KxDbObjectId& byLayerLinetypeId();
    const KxDbObjectId& continuousLinetypeId() {
        if (m_database && m_continuousLinetype) return m_continuousLinetype;
        return lookUpLinetype(m_continuousLinetype, "CONTINUOUS");
    }
    const KxDbObjectId& layerZeroId();
    const KxDbObjectId& defpointsLayerId();
    const KxDbObjectId& blockLayerId();
    const KxDbObjectId& blockLinetypeId();
    int16_t blockColour();
    int16_t layerColour(KxDbObjectId layer);
    int isLayerFrozen(KxDbObjectId layer);
    int isLayerOn(KxDbObjectId layer);
    void sendColour(int16_t colour);
    void sendMarker(int32_t marker);
    /// The linetype of a layer, or null when it does not open as a layer.
    KxDbObjectId linetypeOfLayer(KxDbObjectId layer, bool openErased);
    /// Whether the resolved linetype calls for a pattern at all.
    bool isPatterned(KxDbObjectId linetype) {
        return linetype && !m_extentsMode && !(linetype == continuousLinetypeId());
    }

    /// A buffer of points for one primitive, which keeps its room for the next; nested primitives
    /// get buffers of their own. Give it back with returnPoints, in reverse order.
    std::vector<KxGePoint3d>& leasePoints();
    void returnPoints() { --m_pointLeases; }

    // The extents mode.
    void beginExtents();
    int32_t extentsResult(KxGePoint3d& minimum, KxGePoint3d& maximum) const;
    void endExtents() { m_extentsMode = 0; }

private:
    /// What a layer that cannot be opened counts as: frozen, on, and of colour by block.
    struct LayerState {
        bool isFrozen = true;
        bool isOn = true;
        int16_t colour = 0;
        KxDbObjectId linetype;
    };

    void beginDrawing(KxGixViewportSet& set, KxDbDatabase* database);
    void endDrawing(KxGixViewportSet& set);
    void resetCaches();
    void clearBlockCaches();
    void recomputeInverse();
    /// The base point of a block, read once per drawing.
    KxGePoint3d blockOrigin(KxDbObjectId block);
    /// The state of a layer, read once per drawing.
    const LayerState& layerState(KxDbObjectId layer);
    void setTraitsFor(KxDbEntity& entity, KxDbObjectId layer);
    void drawInViewports(KxDbEntity& entity, KxGixViewportSet& set, KxDbObjectId layer);
    bool isBlockOnStack(KxDbObjectId block) const;
    const KxGixBlockLevel* topLevel() const { return m_blocks.back().get(); }
    const KxDbObjectId& lookUpLinetype(KxDbObjectId& cache, const char* name);
    const KxDbObjectId& lookUpLayer(KxDbObjectId& cache, const char* name);

    KxGixLinetypeGenerator m_linetypes;
    std::unique_ptr<KxGixWorldDraw> m_worldDraw;
    std::unique_ptr<KxGixViewportDraw> m_viewportDraw;
    std::unique_ptr<KxGixWorldGeometry> m_worldGeometry;
    std::unique_ptr<KxGixViewportGeometry> m_viewportGeometry;
    std::unique_ptr<KxGixSubEntityTraits> m_traits;
    KxGixViewportManager m_viewports;
    int m_depth = 0;

    int16_t m_blockColourCache = 0;
    KxDbObjectId m_blockLayerCache;
    KxDbObjectId m_blockLinetypeCache;
    std::vector<std::unique_ptr<KxGixBlockLevel>> m_blocks;
    std::vector<KxGeMatrix3d> m_transforms;
    KxGeMatrix3d m_inverse;
    bool m_isIdentity = true;

    KxDbDatabase* m_database = nullptr;
    int32_t m_abort = 0;
    KxGiRegenType m_regenType = kRegenDisplay;
    int32_t m_quickDraw = 0;
    double m_maxDeviation = 0.1;
    int32_t m_keepsDefpoints = 0;

    KxDbObjectId m_byBlockLinetype;
    KxDbObjectId m_byLayerLinetype;
    KxDbObjectId m_continuousLinetype;
    KxDbObjectId m_defpointsLayer;
    bool m_isDefpointsMissing = false;
    KxDbObjectId m_layerZero;
    std::unordered_map<KxDbObjectId, LayerState> m_layerStates;
    /// Consecutive entities mostly share a layer: the last one asked for, and its state.
    KxDbObjectId m_lastLayer;
    const LayerState* m_lastLayerState = nullptr;
    std::unordered_map<KxDbObjectId, KxGePoint3d> m_blockOrigins;

    int32_t m_extentsMode = 0;
    int32_t m_hasExtents = 0;
    KxGePoint3d m_extentsMinimum;
    KxGePoint3d m_extentsMaximum;

    std::vector<std::unique_ptr<std::vector<KxGePoint3d>>> m_pointBuffers;
    size_t m_pointLeases = 0;

    std::vector<KxGixBlockRefClipper*> m_blockClippers;
    std::unique_ptr<KxGixClipperContext> m_clipperContext;

    KxGiViewport* m_currentViewport = nullptr;
    int16_t m_currentViewportId = -1;
    KxGixViewportSet* m_currentSet = nullptr;
};

inline KxGixPointLease::KxGixPointLease(KxGixImpContext& context)
    : m_context(context), m_points(context.leasePoints()) {}

inline KxGixPointLease::~KxGixPointLease() {
    m_context.returnPoints();
}
