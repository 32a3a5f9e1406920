#pragma once

// The drawing context: the library's implementation of the graphics interface over a drawing
// database.
//
// A caller registers its viewports, each with the receiver of its output, in the context's
// viewport manager, then draws one entity, a block table record, a named block or the entities of
// its own iterator into a set of those viewports. Entities, records and databases stay the
// caller's; so do the viewports and receivers, which must outlive their rows. Drawing reports no
// errors: what cannot be read or resolved produces less output.
//
//     std::unique_ptr<KxGixContext> context(newKxGixContext());
//     int16_t id = 0;
//     context->viewportManager()->addViewport(&myViewport, &myTaker, id);
//     KxGixViewportSet set(context->viewportManager(), {id});
//     context->drawBlockTableRecord(modelSpace, &set, nullptr, nullptr);

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "database/include/world_draw.h"
#include "drawcontext/include/viewport_manager.h"

class KxDbBlockTableRecord;
class KxDbDatabase;
class KxDbEntity;
class KxGixContext;

/// Names the viewports of one drawing operation; it must outlive every operation it is given to.
/// The operations visit its ids in order.
struct KxGixViewportSet {
    KxGixViewportSet() = default;
    KxGixViewportSet(KxGixViewportManager* viewports, std::initializer_list<int16_t> viewportIds)
        : manager(viewports), ids(viewportIds) {}

    bool isEmpty() const { return ids.empty(); }

    KxGixViewportManager* manager = nullptr;
    std::vector<int16_t> ids;
    /// The walks over the set that are under way.
    int walksInProgress = 0;
};

/// The caller's source of entities for drawEntities.
class KxGixEntityIterator {
public:
    virtual ~KxGixEntityIterator() = default;

    virtual void start() = 0;
    virtual bool done() = 0;
    /// The next entity, open for read, which the context closes; or null to skip a step.
    virtual KxDbEntity* entity(int32_t reserved) = 0;
    virtual void step() = 0;
};

/// Called once before the first entity and after each one, with the caller's data.
using KxGixDrawCallback = void (*)(KxGixContext* context, void* userData);

class KxGixContext : public KxGiContext {
public:
    virtual void drawEntities(KxGixEntityIterator* iterator, KxDbDatabase* database,
                              KxGixViewportSet* set, KxGixDrawCallback callback,
                              void* userData) = 0;
    /// The callback is not called here; the last argument is ignored.
    virtual void drawEntity(KxDbEntity* entity, KxGixViewportSet* set, KxGixDrawCallback callback,
                            int32_t reserved) = 0;
    virtual void drawBlockTableRecord(KxDbBlockTableRecord* record, KxGixViewportSet* set,
                                      KxGixDrawCallback callback, void* userData) = 0;
    /// The callback receives null as its data. Nothing happens for a set without viewports or a
    /// name that is not in the block table.
    virtual void drawBlock(KxDbDatabase* database, const char* blockName, KxGixViewportSet* set,
                           KxGixDrawCallback callback, void* unused) = 0;
    /// The box of the record's drawing. Answers 0, and leaves both points, when nothing was drawn
    /// or no viewport row is free.
    virtual int32_t getExtents(KxDbBlockTableRecord* record, KxGePoint3d& minimum,
                               KxGePoint3d& maximum) = 0;
    virtual void setMaxDeviation(double deviation) = 0;
    /// Stops the drawing under way; the next top-level drawing clears it.
    virtual void abortRegen() = 0;
    virtual int32_t regenAbort() const = 0;
    virtual int32_t setRegenType(KxGiRegenType type) = 0;
    virtual KxGiRegenType regenType() const = 0;
    /// With 0, every linetype is drawn continuous.
    virtual int32_t setLinetypesEnabled(int32_t enabled) = 0;
    virtual KxGixViewportManager* viewportManager() = 0;
    virtual KxGiWorldDraw* worldDraw() = 0;
};

/// A new context, which the caller deletes; null when it cannot be made.
KxGixContext* newKxGixContext();
