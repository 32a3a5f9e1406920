/*
 * Gives debugging tools static access to internals of databases, id buffers and entities, mostly
 * by passing the call to the implementation object. The walk over the handle table is the
 * exception, as it keeps state between calls: startHandleTableIterator() has to succeed before
 * nextHandle() yields stubs.
 */
#include "database/include/debug_utility.h"

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/include/id_buffer.h"
#include "database/tables/font_table.h"

namespace {

// Shared by all callers, so there is one walk at a time and starting another takes the place of
// the first.
std::unique_ptr<KxDbHandleTableIterator> handleWalk;

}  // namespace

KxDbDatabase* DebugUtility::xDbs(const KxDbDatabase* database) {
    return database->imp()->xDbs();
}

const char* DebugUtility::dwgFileName(const KxDbDatabase* database) {
    // Stays null if getFilename() sets no name.
    const char* name = nullptr;
    database->getFilename(name);
    return name;
}

KxDbObjectId DebugUtility::fontTableId(const KxDbDatabase* database) {
    return database->imp()->header().fontTableId();
}

Ozra::ErrorStatus DebugUtility::startHandleTableIterator(const KxDbDatabase* database) {
    if (!database) return Ozra::eNoDatabase;
    return database->imp()->makeHandleTable().newIterator(handleWalk);
}

bool DebugUtility::nextHandle(KxDbStub*& stub) {
    // The iterator is dropped on the call after the last stub. That call and later ones return
    // false and leave stub untouched until a new walk is started.
    if (handleWalk && handleWalk->done()) handleWalk.reset();
    if (!handleWalk) return false;

    stub = handleWalk->current();
    handleWalk->next();
    return true;
}

KxRxClass* DebugUtility::FontTableRecordDesc() {
    return KxDbFontTableRecord::desc();
}

KxRxClass* DebugUtility::IdBufferDesc() {
    return KxDbIdBuffer::desc();
}

int DebugUtility::numIds(const KxDbIdBuffer* buffer) {
    return buffer->numIds();
}

KxDbObjectId DebugUtility::id(const KxDbIdBuffer* buffer, int index) {
    return buffer->id(index);
}

Ozra::ErrorStatus DebugUtility::getPrevEntityId(const KxDbEntity* entity, KxDbObjectId& id,
                                                bool skipErased) {
    return entity->imp()->prevEntityId(id, skipErased);
}

Ozra::ErrorStatus DebugUtility::getNextEntityId(const KxDbEntity* entity, KxDbObjectId& id,
                                                bool skipErased) {
    return entity->imp()->nextEntityId(id, skipErased);
}
