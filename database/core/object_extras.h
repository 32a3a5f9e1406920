#pragma once

#include <memory>

#include "database/core/object_impl.h"
#include "database/core/reactor_list.h"
#include "database/core/undo_log.h"
#include "database/include/xdata.h"

/// An entity's place in a list that is in no database yet, which few entities ever have.
struct KxDbEntityMemoryLinks {
    KxDbObject* ownerObject = nullptr;
    KxDbEntity* prevEntity = nullptr;
    KxDbEntity* nextEntity = nullptr;

    bool isEmpty() const { return !ownerObject && !prevEntity && !nextEntity; }
};

struct KxDbImpObject::Extras {
    // Few objects have one, but some drawings give one to every entity: it comes from the pool of
    // small objects.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    explicit Extras(const KxDbImpObject* holder) : holder(holder) {}

    /// The object whose storage this is, by which the table finds it.
    const KxDbImpObject* holder;

    std::unique_ptr<KxDbReactorList> reactors;
    std::unique_ptr<KxDbXData> xData;
    KxDbObjectId extensionDictionary;
    std::unique_ptr<KxDbUndoLog> undoLog;

    std::unique_ptr<KxDbEntityMemoryLinks> memoryLinks;
    // An entity's neighbours in a list that is in a database, where they are not the stubs beside
    // its own.
    KxDbObjectId prevLink;
    KxDbObjectId nextLink;

    // An entity's values that are kept only where they differ from what most entities have.
    KxDbObjectId linetypeId;  ///< a linetype other than the database's standard ones
    double linetypeScale = kDefaultLinetypeScale;

    static constexpr double kDefaultLinetypeScale = 1.0;

    bool isEmpty() const {
        return !reactors && !xData && !extensionDictionary && !undoLog && !memoryLinks &&
               !prevLink && !nextLink && !linetypeId && linetypeScale == kDefaultLinetypeScale;
    }
};
