/*
 * Has entities draw themselves into a set of viewports and tells the receivers where the drawing
 * and its entities begin and end. drawBlock() looks a record up for drawBlockTableRecord(), which,
 * like drawEntities(), passes entities one by one to drawEntity(); there worldDraw() runs first,
 * and viewportDraw() follows per viewport if it returned false. Block references add levels that
 * carry the inherited layer and colour, together with a model transform, so pushes and pops must
 * pair up. m_depth separates a top-level call, which resets the caches and brackets the drawing,
 * from one made while an entity is drawing.
 */
#include "drawcontext/context/imp_context.h"

#include <cmath>
#include <new>

#include "database/include/block_reference.h"
#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/entity.h"
#include "database/include/layer_table.h"
#include "database/include/linetype_table.h"
#include "drawcontext/context/read_open.h"
#include "drawcontext/include/utilities.h"

namespace {

constexpr int16_t kManagerCapacity = 50;
// The fallback where inheritance through block references ends without a real colour.
constexpr int16_t kWhite = 7;
// This and kByLayer are markers outside the real colour indices 1 to 255; they have to be resolved
// before a level's colour is used.
constexpr int16_t kByBlock = 0;
constexpr int16_t kByLayer = 256;

/// Counts a walk over a set for as long as it lives.
class SetWalk {
public:
    // A count rather than a flag, so that walks over the same set may overlap and the end of an
    // inner one does not hide the outer one.
    explicit SetWalk(KxGixViewportSet& set) : m_set(set) { ++m_set.walksInProgress; }
    ~SetWalk() { --m_set.walksInProgress; }
    // A copy would count down a second time for a single count up.
    SetWalk(const SetWalk&) = delete;
    SetWalk& operator=(const SetWalk&) = delete;

private:
    KxGixViewportSet& m_set;
};

/// Makes a set current for as long as it lives, and puts the previous one back.
class CurrentSet {
public:
    // The initializer reads the old pointer before the body overwrites it through the same
    // reference.
    CurrentSet(KxGixViewportSet*& current, KxGixViewportSet* set)
        : m_current(current), m_previous(current) {
        current = set;
    }
    // Runs on early returns too, such as those in drawBlock() when the name is not found.
    ~CurrentSet() { m_current = m_previous; }
    CurrentSet(const CurrentSet&) = delete;
    CurrentSet& operator=(const CurrentSet&) = delete;

private:
    KxGixViewportSet*& m_current;
    KxGixViewportSet* m_previous;
};

}  // namespace

KxGixContext* newKxGixContext() {
    // Gives null when there is no memory for the context object. The caller receives a bare
    // pointer and with it the ownership.
    return new (std::nothrow) KxGixImpContext;
}

// Construction ------------------------------------------------------------------------------------

KxGixImpContext::KxGixImpContext()
    : m_viewports(kManagerCapacity), m_clipperContext(KxGixClipperContext::allocate(this)) {
    m_traits = std::make_unique<KxGixSubEntityTraits>(this);
    m_worldDraw = std::make_unique<KxGixWorldDraw>(this);
    m_viewportDraw = std::make_unique<KxGixViewportDraw>(this);
    m_worldGeometry = std::make_unique<KxGixWorldGeometry>(this);
    m_viewportGeometry = std::make_unique<KxGixViewportGeometry>(this);
    // The base of the transform stack. back() is read without a test for emptiness, so this entry
    // must stay for the context's whole life.
    m_transforms.push_back(KxGeMatrix3d::kIdentity);
    m_isIdentity = true;
    // A null base level stands for drawing outside a block reference. Real levels start at index
    // 1, which the loops and size tests on m_blocks rely on.
    m_blocks.push_back(nullptr);
    resetCaches();
}

KxGixImpContext::~KxGixImpContext() {
    // A drawing begun below the top level leaves the pattern records it made in the rows.
    for (int16_t id = 0; id < m_viewports.capacity(); ++id) {
        // Ids without a valid viewport are skipped, since there is no row to take a record from.
        if (m_viewports.assertViewportValid(id) != KxGixViewportManager::kOk) continue;
        delete static_cast<KxGixLinetypeRecord*>(
            m_viewports.setViewportData(id, KxGixViewportManager::kLinetypeData, nullptr));
    }
    m_worldDraw.reset();
    m_viewportDraw.reset();
    m_worldGeometry.reset();
    m_viewportGeometry.reset();
    m_clipperContext.reset();
    m_traits.reset();
}

void KxGixImpContext::setDatabase(KxDbDatabase* database) {
    m_database = database;
    // The cached ids and layer states belong to the previous database and would be wrong for the
    // new one.
    resetCaches();
    m_traits->reset();
    // Lifts an earlier abort; otherwise drawEntity() would return at once throughout the next
    // drawing.
    m_abort = 0;
}

void KxGixImpContext::resetCaches() {
    clearBlockCaches();
    m_byBlockLinetype.setNull();
    m_byLayerLinetype.setNull();
    m_continuousLinetype.setNull();
    m_defpointsLayer.setNull();
    m_isDefpointsMissing = false;
    m_layerZero.setNull();
    m_layerStates.clear();
    m_lastLayer.setNull();
    // Dropped together with the layer table cleared above, so that the shortcut to the last layer
    // cannot outlive the states.
    m_lastLayerState = nullptr;
    m_blockOrigins.clear();
    m_linetypes.clearCache();
}

// These values hold for one block level, so they are cleared at each push and pop as well as on a
// full reset.
void KxGixImpContext::clearBlockCaches() {
    m_blockColourCache = 0;
    m_blockLayerCache.setNull();
    m_blockLinetypeCache.setNull();
}

int32_t KxGixImpContext::setRegenType(KxGiRegenType type) {
    m_regenType = type;
    return 1;
}

int32_t KxGixImpContext::setLinetypesEnabled(int32_t enabled) {
    m_traits->setLinetypesEnabled(enabled);
    return enabled;
}

// The model-transform stack -----------------------------------------------------------------------

void KxGixImpContext::recomputeInverse() {
    // The inverse and the identity flag are derived from the top matrix, so every push and pop has
    // to end here.
    m_inverse = m_transforms.back().inverse();
    m_isIdentity = m_transforms.back() == KxGeMatrix3d::kIdentity;
}

int32_t KxGixImpContext::pushModelTransform(const KxGeMatrix3d& xform) {
    // The new transform is applied first and the enclosing one after it. With an outer move by
    // (10,0,0) and a pushed scale of 2, the point (1,0,0) becomes (2,0,0) and then (12,0,0).
    m_transforms.push_back(m_transforms.back() * xform);
    recomputeInverse();
    // Tells whether the combined transform is the identity, not whether the pushed one was:
    // pushing the inverse of the current top can give 1.
    return m_isIdentity ? 1 : 0;
}

int32_t KxGixImpContext::pushModelTransform(const KxGeVector3d& normal) {
    KxGeMatrix3d ecs;
    KxGixUtilities::getECSFromNormal(ecs, normal);
    return pushModelTransform(ecs);
}

int32_t KxGixImpContext::popModelTransform() {
    // The base identity stays: a pop too many from an entity changes nothing.
    if (m_transforms.size() > 1) m_transforms.pop_back();
    recomputeInverse();
    return m_isIdentity ? 1 : 0;
}

// Block levels ------------------------------------------------------------------------------------

void KxGixImpContext::pushBlockReference(const KxDbBlockReference* reference) {
    auto level = std::make_unique<KxGixBlockLevel>();
    level->reference = reference;
    level->block = reference->blockTableRecord();
    // Taken before the new level is added, so it is the enclosing reference, or null at the
    // outermost one.
    const KxGixBlockLevel* top = topLevel();

    level->layer = reference->layerId();
    // A reference on layer zero takes the layer of the reference around it. Since that one was
    // resolved in the same way, one step up is enough for a nesting of any depth.
    if (level->layer == layerZeroId() && top) level->layer = top->layer;

    const int16_t colour = static_cast<int16_t>(reference->colorIndex());
    level->colour = colour;
    if (colour == kByBlock) {
        level->colour = top ? top->colour : kByBlock;
        // Stored level colours are never ByBlock, so this applies just when no level encloses the
        // reference. ByBlock inside a reference of colour 1 gives 1; at the outermost level it
        // gives 7.
        if (level->colour == kByBlock) level->colour = kWhite;
    } else if (colour == kByLayer) {
        level->colour = layerColour(reference->layerId());
        if (level->colour == kByBlock || level->colour == kByLayer) level->colour = kWhite;
    }

    if (KxGixBlockRefClipper* clipper = allocateBlockRefClipper(reference, this)) {
        m_clipperContext->pushClipper(clipper);
        m_blockClippers.push_back(clipper);
    }
    m_blocks.push_back(std::move(level));

    KxGeMatrix3d placement = reference->blockTransform();
    const KxGePoint3d basePoint = blockOrigin(reference->blockTableRecord());
    KxGeMatrix3d linear = placement;
    // Without this the product below would add the placement's translation a second time.
    linear.setTranslation({0, 0, 0});
    // Moves the block so that its base point lands on the placement's translation. With base point
    // (2,0,0), scale 3 and translation (10,0,0), the new translation is 10 - 6 = 4, and the base
    // point goes to 3 * 2 + 4 = 10.
    placement.setTranslation(placement.translation() - (linear * basePoint).asVector());
    pushModelTransform(placement);

    // Traits already resolved against the former level would otherwise carry its colour, layer or
    // linetype into this block.
    clearBlockCaches();
    m_traits->markAllStale();
}

void KxGixImpContext::popBlockReference() {
    // The null base level stays, so a pop too many leaves levels and transforms alone.
    if (m_blocks.size() <= 1) return;
    if (!m_blockClippers.empty() && m_clipperContext->topClipper() == m_blockClippers.back()) {
        m_clipperContext->popClipper();
        delete m_blockClippers.back();
        m_blockClippers.pop_back();
    }
    m_blocks.pop_back();
    popModelTransform();
    clearBlockCaches();
    m_traits->markAllStale();
}

KxGePoint3d KxGixImpContext::blockOrigin(KxDbObjectId block) {
    const auto found = m_blockOrigins.find(block);
    if (found != m_blockOrigins.end()) return found->second;
    KxGePoint3d origin;
    if (const KxGixReadOpen<KxDbBlockTableRecord> record(block); record) origin = record->origin();
    // Stored even when the record could not be opened, so a failing block is tried once per cache
    // lifetime and then keeps the default point.
    m_blockOrigins.emplace(block, origin);
    return origin;
}

const KxDbBlockReference* KxGixImpContext::currentBlockReference() const {
    const KxGixBlockLevel* top = topLevel();
    return top ? top->reference : nullptr;
}

// With A referring to B and B back to A, the stack is null, A, B, A when the inner A is about to
// be drawn. The loop looks at the first A and at B, skips the top, and reports true.
bool KxGixImpContext::isBlockOnStack(KxDbObjectId block) const {
    // The top level is the reference that draws this block; a level below it with the same block
    // means that the block contains itself.
    for (size_t i = 1; i + 1 < m_blocks.size(); ++i) {
        if (m_blocks[i]->block.isSameObjectAs(block)) return true;
    }
    return false;
}

// Drawing -----------------------------------------------------------------------------------------

void KxGixImpContext::notifyAll(KxGixViewportSet& set, int32_t code, intptr_t value) {
    const KxGixTakerEvent event{code, value};
    const SetWalk walk(set);
    for (int16_t id : set.ids) set.manager->vectorTaker(id)->notify(&event);
}

void KxGixImpContext::beginDrawing(KxGixViewportSet& set, KxDbDatabase* database) {
    // Comes before the notifications, so receivers are told of the beginning when the context
    // already belongs to the new database.
    setDatabase(database);
    const SetWalk walk(set);
    const KxGixTakerEvent event{kGixBeginDrawing, 0};
    for (int16_t id : set.ids) {
        set.manager->vectorTaker(id)->notify(&event);
        auto* record = new KxGixLinetypeRecord;
        // The slot hands back what it held before, which is deleted here; that covers a record
        // left by a drawing that did not reach endDrawing().
        delete static_cast<KxGixLinetypeRecord*>(
            set.manager->setViewportData(id, KxGixViewportManager::kLinetypeData, record));
    }
}

void KxGixImpContext::endDrawing(KxGixViewportSet& set) {
    const SetWalk walk(set);
    const KxGixTakerEvent event{kGixEndDrawing, 0};
    for (int16_t id : set.ids) {
        set.manager->vectorTaker(id)->notify(&event);
        // A null goes into the slot as the record comes out, so the destructor does not delete it
        // again.
        delete static_cast<KxGixLinetypeRecord*>(
            set.manager->setViewportData(id, KxGixViewportManager::kLinetypeData, nullptr));
    }
}

void KxGixImpContext::setTraitsFor(KxDbEntity& entity, KxDbObjectId layer) {
    const KxGiFillType fill = m_regenType == kRegenDisplay ? kFillOutline : kFillSolid;
    m_traits->setAll(static_cast<int16_t>(entity.colorIndex()), entity.linetypeId(), layer, fill,
                     1.0);
    m_traits->setLinetypeScale(entity.linetypeScale());
    m_traits->setThickness(0.0);
}

void KxGixImpContext::drawInViewports(KxDbEntity& entity, KxGixViewportSet& set,
                                      KxDbObjectId layer) {
    const SetWalk walk(set);
    for (int16_t id : set.ids) {
        KxGixViewportSet single(set.manager, {id});
        beginViewportPass(single, id);
        // Set again for each viewport, because worldDraw() or the previous viewport's drawing may
        // have changed the traits.
        setTraitsFor(entity, layer);
        entity.viewportDraw(m_viewportDraw.get());
    }
    // The last single-viewport set is already destroyed here, so the current set has to point back
    // to the whole one.
    endViewportPass(set);
}

void KxGixImpContext::beginViewportPass(KxGixViewportSet& single, int16_t id) {
    m_currentSet = &single;
    m_currentViewportId = id;
    m_currentViewport = single.manager->viewport(id);
}

void KxGixImpContext::endViewportPass(KxGixViewportSet& set) {
    m_currentSet = &set;
    m_currentViewportId = -1;
    m_currentViewport = nullptr;
}

void KxGixImpContext::drawEntity(KxDbEntity* entity, KxGixViewportSet* set,
                                 KxGixDrawCallback /*callback*/, int32_t /*reserved*/) {
    // Stands before the depth is raised, so a refused entity leaves m_depth balanced.
    if (m_abort || !entity || !set || !set->manager) return;
    const CurrentSet current(m_currentSet, set);
    ++m_depth;

    KxDbObjectId layer = entity->layerId();
    if (layer == layerZeroId()) {
        const KxGixBlockLevel* top = topLevel();
        // An entity on layer zero inside a block takes the layer of the reference that draws it,
        // and visibility is then judged by that layer.
        layer = top ? top->layer : layerZeroId();
    }
    const LayerState& state = layerState(layer);
    // A frozen layer hides everything on it. A layer that is merely off still lets block
    // references through, since their contents may lie on other layers that are on.
    const bool isShown = entity->visibility() == KxDb::kVisible && !state.isFrozen &&
                         (state.isOn || entity->isKindOf(KxDbBlockReference::desc()));
    if (isShown) {
        const auto value = reinterpret_cast<intptr_t>(entity);
        // The depth was raised above, so 1 means an entity of the top-level drawing, and more
        // means one drawn from within another entity.
        notifyAll(*set, m_depth == 1 ? kGixBeginEntity : kGixBeginNestedEntity, value);
        setTraitsFor(*entity, layer);
        const bool isComplete = entity->worldDraw(m_worldDraw.get());
        if (!isComplete && !set->isEmpty()) drawInViewports(*entity, *set, layer);
        notifyAll(*set, m_depth == 1 ? kGixEndEntity : kGixEndNestedEntity, value);
    }
    --m_depth;
}

void KxGixImpContext::drawBlockTableRecord(KxDbBlockTableRecord* record, KxGixViewportSet* set,
                                           KxGixDrawCallback callback, void* userData) {
    if (!record || !set || !set->manager) return;
    const CurrentSet current(m_currentSet, set);
    const bool isTopLevel = m_depth == 0;
    // A block that contains itself would otherwise recurse without end. It is left before the
    // traits are saved, so there is nothing to restore.
    if (!isTopLevel && isBlockOnStack(record->objectId())) return;
    if (isTopLevel) beginDrawing(*set, record->database());
    // Read after beginDrawing(), which resets the traits; at the top level these are therefore the
    // reset values. In a nested call they are those of the entity being drawn, which must find
    // them unchanged afterwards.
    const int16_t savedColour = m_traits->requestedColor();
    const KxDbObjectId savedLinetype = m_traits->requestedLinetype();

    KxDbBlockTableRecordIterator* iterator = nullptr;
    if (record->newIterator(iterator, true, true) == Ozra::eOk && iterator) {
        const std::unique_ptr<KxDbBlockTableRecordIterator> owned(iterator);
        iterator->start(true, true);
        // Called once before the first entity and again after each one handed to drawEntity():
        // three opened entities give four calls. One that fails to open gives none.
        if (callback) callback(this, userData);
        for (; !iterator->done() && !m_abort; iterator->step(true, true)) {
            KxDbEntity* entity = nullptr;
            if (iterator->getEntity(entity, KxDb::kForRead, false) != Ozra::eOk || !entity) {
                continue;
            }
            drawEntity(entity, set, callback, 0);
            if (callback) callback(this, userData);
            // Closed after the callback, so the entity is still open while the callback runs.
            entity->close();
        }
    }
    if (isTopLevel) endDrawing(*set);
    m_traits->setColor(savedColour);
    m_traits->setLineType(savedLinetype);
}

void KxGixImpContext::drawEntities(KxGixEntityIterator* iterator, KxDbDatabase* database,
                                   KxGixViewportSet* set, KxGixDrawCallback callback,
                                   void* userData) {
    if (!iterator || !set || !set->manager) return;
    const CurrentSet current(m_currentSet, set);
    const bool isTopLevel = m_depth == 0;
    if (isTopLevel) beginDrawing(*set, database);
    iterator->start();
    if (callback) callback(this, userData);
    for (; !iterator->done() && !m_abort; iterator->step()) {
        KxDbEntity* entity = iterator->entity(0);
        if (!entity) continue;
        drawEntity(entity, set, callback, 0);
        if (callback) callback(this, userData);
        // The iterator's entities arrive open, and closing them falls to this loop.
        entity->close();
    }
    if (isTopLevel) endDrawing(*set);
}

void KxGixImpContext::drawBlock(KxDbDatabase* database, const char* blockName,
                                KxGixViewportSet* set, KxGixDrawCallback callback,
                                void* /*unused*/) {
    if (!database || !blockName || !set || !set->manager || set->isEmpty()) return;
    const CurrentSet current(m_currentSet, set);
    KxDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, KxDb::kForRead) != Ozra::eOk || !table) return;
    KxDbBlockTableRecord* record = nullptr;
    const Ozra::ErrorStatus found = table->getAt(blockName, record, KxDb::kForRead, false);
    // The table is needed for the lookup alone and is closed before the result is tested, so a
    // failed lookup leaves nothing open.
    table->close();
    if (found != Ozra::eOk || !record) return;
    drawBlockTableRecord(record, set, callback, nullptr);
    record->close();
}

// Queries of the draw objects ---------------------------------------------------------------------

double KxGixImpContext::deviationFor(KxGiDeviationType kind, const KxGePoint3d& point) {
    // Starts from the upper limit, which is also the answer without a current set. The finest
    // viewport decides: a limit of 10 with viewports asking for 4 and 6 gives 4.
    double deviation = m_maxDeviation;
    if (!m_currentSet) return deviation;
    for (int16_t id : m_currentSet->ids) {
        KxGiViewport* viewport = m_currentSet->manager->viewport(id);
        const double own = KxGixUtilities::doDeviation(kind, point, m_regenType, *viewport, *this);
        if (own < deviation) deviation = own;
    }
    return deviation;
}

std::vector<KxGePoint3d>& KxGixImpContext::leasePoints() {
    // m_pointLeases is both the number of buffers in use and the index of the next one, so a new
    // buffer is made just when all are leased.
    if (m_pointLeases == m_pointBuffers.size()) {
        // Held through a pointer, so growth of the outer vector does not move the buffers, and
        // references leased earlier stay valid.
        m_pointBuffers.push_back(std::make_unique<std::vector<KxGePoint3d>>());
    }
    std::vector<KxGePoint3d>& buffer = *m_pointBuffers[m_pointLeases++];
    buffer.clear();
    return buffer;
}

// The extents mode --------------------------------------------------------------------------------

void KxGixImpContext::addToExtents(const KxGePoint3d& point) {
    // A coordinate that is not a number fails both comparisons below and so changes nothing; as
    // the first point it would become the box and keep every later point out.
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z)) return;
    if (!m_hasExtents) {
        m_extentsMinimum = point;
        m_extentsMaximum = point;
        m_hasExtents = 1;
        return;
    }
    for (unsigned axis = 0; axis < 3; ++axis) {
        // The first point set both corners, so a coordinate cannot lie beyond both and one branch
        // is enough. After (2,5,0), the point (4,1,0) raises the maximum x to 4 and lowers the
        // minimum y to 1.
        if (point[axis] > m_extentsMaximum[axis]) {
            m_extentsMaximum[axis] = point[axis];
        } else if (point[axis] < m_extentsMinimum[axis]) {
            m_extentsMinimum[axis] = point[axis];
        }
    }
}

void KxGixImpContext::beginExtents() {
    m_extentsMode = 1;
    // Clearing the flag is enough to empty the box, since the next point then overwrites both
    // corners.
    m_hasExtents = 0;
}

int32_t KxGixImpContext::extentsResult(KxGePoint3d& minimum, KxGePoint3d& maximum) const {
    // Without a gathered point the corners are stale, so the caller's arguments stay as they are
    // and 0 is returned.
    if (m_hasExtents) {
        minimum = m_extentsMinimum;
        maximum = m_extentsMaximum;
    }
    return m_hasExtents;
}
